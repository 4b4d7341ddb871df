/*
 * Shows one captured colour in a small fixed box. The constructor places the window and builds the
 * controls before it paints the swatch and writes the number, because both of those steps look
 * their control up by id. One drawing surface lends its fonts to the label and the button and
 * later paints the swatch, so it exists before any control does. A box made by
 * showCapturedColorBox() lives for a single run.
 */
#include "ui/capturedcolor/capturedcolorbox.h"

#include "document/cell.h"
#include "draw/drawsurface.h"
#include "ui/controls/buttonkeyfilter.h"
#include "ui/controls/colourwords.h"
#include "ui/controls/controltable.h"
#include "ui/controls/dialogfont.h"
#include "ui/controls/dialogplacement.h"
#include "ui/controls/dialogrunner.h"
#include "ui/controls/imagecontrol.h"
#include "ui/controls/readingorder.h"

#include <QLabel>
#include <QPushButton>
#include <array>
#include <cstdint>

namespace quelvara {

namespace {

constexpr QSize ClientSize(302, 170);

} // namespace

QString capturedColorText(ColorRef color) {
    // The cast keeps all 32 bits, so -1 gives &HFFFFFFFF. Zero padding holds the width at eight
    // digits: rgb(180, 206, 240) gives &H00F0CEB4.
    return QStringLiteral("&H%1")
        .arg(static_cast<std::uint32_t>(color), 8, 16, QLatin1Char('0'))
        .toUpper();
}

CapturedColorBox::CapturedColorBox(ColorRef color, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint),
      surface(std::make_unique<DrawSurface>()) {
    setWindowTitle(QStringLiteral("Color Captado"));
    setFixedSize(ClientSize);
    centreClientArea(*this, CentreOn::WholeScreen);
    buildControls();
    fillSwatch(color);
    // A label without a mnemonic shows its text as it is: one ampersand.
    findControl<QLabel>(this, CapturedText)->setText(capturedColorText(color));
    // Escape and a close request end the box as "Aceptar" does: both only close it.
    connect(findControl<QPushButton>(this, CapturedAccept), &QPushButton::clicked, this,
            &QDialog::accept);
}

// Defined here, where DrawSurface is a complete type: the header only forward-declares it, and the
// unique_ptr needs the full type to delete it.
CapturedColorBox::~CapturedColorBox() = default;

void CapturedColorBox::buildControls() {
    auto* swatch = new ImageControl(this);
    swatch->setObjectName(controlName(CapturedSwatch));
    swatch->setGeometry(8, 8, 288, 88);
    swatch->setKeyPresses(true);

    auto* label = new QLabel(this);
    label->setObjectName(controlName(CapturedText));
    label->setGeometry(8, 104, 288, 24);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    label->setFont(surface->requestFont(QLatin1String(DialogFontFace), 14, StyleBold)->font);

    auto* accept = new QPushButton(QStringLiteral("Aceptar"), this);
    accept->setObjectName(controlName(CapturedAccept));
    accept->setGeometry(232, 136, 64, 24);
    accept->setFont(surface->requestFont(QLatin1String(DialogFontFace), 10, StyleBold)->font);
    // Turns autoDefault off, so Enter presses the button only while it has the focus; hence the
    // setFocus() below.
    ButtonKeyFilter::install(accept);
    constexpr std::array<int, 1> Closing{CapturedAccept};
    tabInReadingOrder(*this, Closing);
    // The swatch comes first by Tab, but Enter at once should still close the box.
    accept->setFocus();
}

void CapturedColorBox::fillSwatch(ColorRef color) {
    surface->attachTarget(findControl<ImageControl>(this, CapturedSwatch)->drawTarget());
    surface->clearTarget(White);
    // -1 as the background is the button-face colour.
    surface->setColors(Black, color);
    // DefaultColor takes the background set just above, so setColors() has to come first.
    surface->clearTarget(DefaultColor);
    surface->detachTarget();
    findControl<ImageControl>(this, CapturedSwatch)
        ->setAccessibleName(nameWithColour("Muestra del color captado", color));
}

void showCapturedColorBox(ColorRef color) {
    CapturedColorBox box(color);
    runDialog(box);
}

} // namespace quelvara
