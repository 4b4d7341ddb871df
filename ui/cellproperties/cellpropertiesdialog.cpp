/*
 * Edits a cell's formatting, alignment and text directly in the caller's CellEditState. The dialog
 * builds its controls from a table, sets them from the committed format and only then connects
 * their signals. From there each change of format goes into the working format, which the preview
 * draws. "Aceptar" copies the working format over the committed one and takes the text. Cancelling
 * rolls nothing back, so the caller has to go by the result of openCellEditor().
 */
#include "ui/cellproperties/cellpropertiesdialog.h"

#include "document/cell.h"
#include "document/windows1252.h"
#include "draw/drawsurface.h"
#include "editor/celleditstate.h"
#include "ui/colorchooser/colorchooser.h"
#include "ui/controls/accessiblenames.h"
#include "ui/controls/colourwords.h"
#include "ui/controls/controltable.h"
#include "ui/controls/dialogfont.h"
#include "ui/controls/dialogplacement.h"
#include "ui/controls/dialogrunner.h"
#include "ui/controls/fontlist.h"
#include "ui/controls/imagecontrol.h"
#include "ui/controls/readingorder.h"
#include "ui/controls/sizelist.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>
#include <array>

namespace quelvara {

namespace {

constexpr QSize ClientSize(442, 502);
constexpr int LargestSize = 70;
// The size list is indexed from this size, so an entry's index is its size minus 6.
constexpr int SmallestSize = 6;

using enum ControlKind;

// Rows are built in this order, and a later sibling lies above an earlier one. The array's length
// must match the rows: with too few, the rest would be zero-filled entries that buildControls()
// still tries to build.
constexpr std::array<ControlEntry, 24> Controls{{
    {CellFontLabel, CenteredLabel, {8, 8, 312, 16}, "Tipo de Fuente", 10},
    {CellFontList, FontFamilies, {8, 24, 304, 24}, "", 0},
    {CellSizeLabel, CenteredLabel, {314, 7, 120, 13}, "Tamaño", 10},
    {CellSizeList, Sizes, {314, 24, 120, 24}, "", 10},
    {CellBold, Check, {32, 72, 96, 24}, "Negrita", 10},
    {CellItalic, Check, {32, 96, 96, 24}, "Italica", 10},
    {CellUnderline, Check, {32, 120, 96, 24}, "Subrayado", 10},
    {CellStrikeOut, Check, {32, 144, 96, 24}, "Tachado", 10},
    {CellLeading, Check, {32, 168, 96, 24}, "Leading", 10},
    {CellStyles, Group, {8, 56, 136, 144}, "Estilos", 10},
    {CellPreview, Image, {152, 64, 280, 136}, "", 0},
    {CellBackLabel, Label, {0, 216, 152, 24}, "Color de fondo", 14},
    {CellBackButton, Button, {151, 208, 56, 32}, "...", 18},
    {CellBackSwatch, Image, {216, 208, 32, 32}, "", 0},
    {CellTextButton, Button, {151, 249, 56, 32}, "...", 18},
    {CellTextLabel, Label, {0, 257, 152, 24}, "Color de fuente", 14},
    {CellTextSwatch, Image, {216, 249, 32, 32}, "", 0},
    {CellCancel, Button, {256, 208, 72, 32}, "Cancelar", 10},
    {CellAccept, Button, {256, 250, 72, 32}, "Aceptar", 10},
    {CellTextBox, TextArea, {5, 290, 320, 120}, "", 10},
    {CellAlignLeft, Option, {5, 412, 210, 18}, "Alineamiento a la Izquierda", 10},
    {CellAlignRight, Option, {5, 432, 210, 18}, "Alineamiento a la Derecha", 10},
    {CellAlignCenter, Option, {5, 452, 210, 18}, "Alineamiento al Centro", 10},
    {CellAlignJustified, Option, {5, 472, 210, 18}, "Alineamiento Justificado", 10},
}};

// The two swatches are not listed here because clearSwatch() names them, together with their
// current colour.
constexpr std::array<ControlName, 6> Names{{
    {CellFontList, "Tipo de Fuente"},
    {CellSizeList, "Tamaño"},
    {CellPreview, "Vista previa"},
    {CellBackButton, "Elegir color de fondo"},
    {CellTextButton, "Elegir color de fuente"},
    {CellTextBox, "Texto de la celda"},
}};

// Ties a check box to its flag in CellFormat through a member pointer, so initialise() and
// connectEvents() handle all the styles with one loop each.
struct StyleBox {
    int id;
    std::int32_t CellFormat::*flag;
};
constexpr std::array<StyleBox, 5> StyleBoxes{{
    {CellBold, &CellFormat::bold},
    {CellItalic, &CellFormat::italic},
    {CellUnderline, &CellFormat::underline},
    {CellStrikeOut, &CellFormat::strikeOut},
    {CellLeading, &CellFormat::leading},
}};

struct AlignmentOption {
    int id;
    std::int16_t alignment;
};
// Used in both directions: initialise() finds the button for the stored alignment, and
// connectEvents() the alignment for the clicked button.
constexpr std::array<AlignmentOption, 4> AlignmentOptions{{
    {CellAlignLeft, AlignLeft},
    {CellAlignRight, AlignRight},
    {CellAlignCenter, AlignCenter},
    {CellAlignJustified, AlignJustified},
}};

QString fromStored(const std::string& bytes) {
    return QString::fromStdU16String(decodeWindows1252(bytes));
}

std::string toStored(const QString& text) {
    return encodeWindows1252(text.toStdU16String());
}

} // namespace

// Brings every kind of break to CR LF, cuts at the limit, then turns breaks into spaces. A break
// therefore counts as two characters but leaves one: 271 letters, a break and more text give 271
// letters and a space.
QString takeCellText(const QString& content) {
    QString text = content;
    // The text box's raw text ends paragraphs with U+2029 and soft breaks with U+2028.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    // Pairs go before lone CRs; the other way round, one CR LF would become two breaks and end as
    // two spaces.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    text.truncate(CellTextBoxLimit);
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    // The cut can fall inside a pair: after 272 letters and a break only the CR is left, and it
    // still becomes a space.
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// The state, captured colour and chooser are held by reference and must outlive the dialog. The
// captured colour is read at each swatch click, so a colour captured while the dialog is open
// counts.
CellPropertiesDialog::CellPropertiesDialog(CellEditState& state, const ColorRef& capturedColor,
                                           ColorChooser& chooser, const QStringList& families,
                                           QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint),
      state(state), capturedColor(capturedColor), chooser(chooser),
      surface(std::make_unique<DrawSurface>()) {
    setWindowTitle(QStringLiteral("Propiedades Texto"));
    setFixedSize(ClientSize);
    centreClientArea(*this);
    buildControls(families);
    initialise();
    // Selections made while building and initialising are no changes: connect only now.
    connectEvents();
}

// The child controls still exist here; the base class deletes them after this class's members, the
// surface included, are gone. A size chosen that late would draw on a destroyed surface.
CellPropertiesDialog::~CellPropertiesDialog() {
    // Hiding takes the focus from the size field, which may then choose a size: not any more.
    disconnect(sizeList, nullptr, this, nullptr);
}

void CellPropertiesDialog::buildControls(const QStringList& families) {
    // The dialog's fonts are the surface's, shared with any other open dialog.
    const auto sharedFont = [this](int points) {
        return surface->requestFont(QLatin1String(DialogFontFace), points, StyleBold)->font;
    };
    for (const ControlEntry& row : Controls) {
        // Its buttons are no default buttons: Enter in the size field presses no "...".
        QWidget* control = buildControl(this, row, sharedFont);
        if (row.kind == FontFamilies) {
            // Stored at once because selectCommittedFace(), called below within the same row,
            // already needs it.
            fontList = static_cast<FontList*>(control);
            fontList->setEntryHeight(fontList->defaultEntryHeight() + 4);
            fillFontList(*fontList, families);
            selectCommittedFace();
        } else if (row.kind == Image) {
            // Only a blank start: initialise() paints the preview and both swatches before the
            // dialog is shown.
            surface->attachTarget(static_cast<ImageControl*>(control)->drawTarget());
            surface->clearTarget(White);
            surface->detachTarget();
        }
    }
    // The frame was made after the boxes it surrounds; it must not take their clicks.
    findControl<QGroupBox>(this, CellStyles)->lower();
    sizeList = findControl<SizeList>(this, CellSizeList);
    textBox = findControl<QPlainTextEdit>(this, CellTextBox);
    fillSizeList(*sizeList, LargestSize);
    // The field is what takes the focus, so readers need its name, not only the list's.
    if (QLineEdit* field = sizeList->lineEdit())
        field->setAccessibleName(QStringLiteral("Tamaño"));
    // The swatches are images without a click signal of their own here, so their clicks arrive
    // through eventFilter().
    for (int id : {CellBackSwatch, CellTextSwatch}) {
        findControl<ImageControl>(this, id)->installEventFilter(this);
        findControl<ImageControl>(this, id)->setKeyPresses(true);
    }
    nameControls(*this, Names);
    // Readers here name a list by the label it is the buddy of.
    findControl<QLabel>(this, CellFontLabel)->setBuddy(fontList);
    findControl<QLabel>(this, CellSizeLabel)->setBuddy(sizeList);
    constexpr std::array<int, 2> Closing{CellCancel, CellAccept};
    tabInReadingOrder(*this, Closing);
}

// Picks the first family that starts with the stored name, ignoring case. A stored "Arial" would
// select "Arial Black" if that came earlier in the list.
void CellPropertiesDialog::selectCommittedFace() {
    const QString face = fromStored(state.committed.fontName);
    for (int i = 0; i < fontList->count(); ++i) {
        if (fontList->itemText(i).startsWith(face, Qt::CaseInsensitive)) {
            fontList->setCurrentIndex(i);
            return;
        }
    }
    // With no match nothing is selected, and the working name stays as stored until the user picks
    // a family.
    fontList->setCurrentIndex(-1);
}

// The controls show the committed format while drawPreview() paints the working one, so the caller
// must have loaded both alike for them to agree.
void CellPropertiesDialog::initialise() {
    acceptedFlag = false;
    textBox->setPlainText(fromStored(state.text));
    // An alignment outside the table checks no button, and the stored value stays until one is
    // clicked.
    for (const AlignmentOption& option : AlignmentOptions) {
        if (option.alignment == state.alignment)
            findControl<QRadioButton>(this, option.id)->setChecked(true);
    }
    clearSwatch(CellBackSwatch, state.committed.backColor);
    clearSwatch(CellTextSwatch, state.committed.textColor);
    // Only exactly 1 counts as set. Any other value shows an unchecked box and is not rewritten
    // unless the box is toggled.
    for (const StyleBox& style : StyleBoxes)
        findControl<QCheckBox>(this, style.id)->setChecked(state.committed.*style.flag == 1);
    const int size = state.committed.fontSize;
    // Size 10 selects index 4; 5 or 71 selects nothing and leaves the stored size alone.
    sizeList->setCurrentIndex(size >= SmallestSize && size <= LargestSize ? size - SmallestSize
                                                                          : -1);
    drawPreview();
}

void CellPropertiesDialog::connectEvents() {
    // Follows every change of selection, including those not made by picking from the list. An
    // index of -1 is skipped because its text is empty and would wipe the name.
    connect(fontList, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            state.working.fontName = toStored(fontList->itemText(index));
    });
    // Sent when the user picks an entry, even the one already selected. That matters after a
    // prefix match, where the entry shown may be longer than the stored name.
    connect(fontList, &QComboBox::activated, this, [this](int index) {
        state.working.fontName = toStored(fontList->itemText(index));
        drawPreview();
    });
    // The one place that writes the working size, so a typed size has to come through here too.
    connect(sizeList, &QComboBox::activated, this, [this](int index) {
        state.working.fontSize = static_cast<std::int16_t>(sizeList->itemText(index).toInt());
        drawPreview();
    });
    for (const StyleBox& style : StyleBoxes) {
        QCheckBox* box = findControl<QCheckBox>(this, style.id);
        // The box and the flag are captured by value because both are locals of the loop and the
        // handler runs long after it.
        connect(box, &QCheckBox::toggled, this,
                [this, box, flag = style.flag] { styleToggled(box, flag); });
    }
    connect(findControl<QPushButton>(this, CellBackButton), &QPushButton::clicked, this,
            [this] { chooseColor(CellBackSwatch, &CellFormat::backColor); });
    connect(findControl<QPushButton>(this, CellTextButton), &QPushButton::clicked, this,
            [this] { chooseColor(CellTextSwatch, &CellFormat::textColor); });
    for (const AlignmentOption& option : AlignmentOptions) {
        // Uses clicked, not toggled, which would also fire for the button losing its check and
        // could write the old alignment. The value goes straight into the state, so it stays even
        // after "Cancelar".
        connect(findControl<QRadioButton>(this, option.id), &QRadioButton::clicked, this,
                [this, alignment = option.alignment] { state.alignment = alignment; });
    }
    connect(findControl<QPushButton>(this, CellCancel), &QPushButton::clicked, this,
            &QDialog::reject);
    connect(findControl<QPushButton>(this, CellAccept), &QPushButton::clicked, this,
            &CellPropertiesDialog::take);
}

// Draws from the working format alone, so code that changes that format has to call this
// afterwards.
void CellPropertiesDialog::drawPreview() {
    const CellFormat& working = state.working;
    const SurfaceFont* font =
        surface->requestFont(fromStored(working.fontName), working.fontSize, styleMask(working));
    surface->attachTarget(findControl<ImageControl>(this, CellPreview)->drawTarget());
    surface->clearTarget(working.backColor);
    surface->selectFont(font);
    surface->setPosition(4, 4);
    surface->setColors(working.textColor, NoColor);
    surface->printLine(QStringLiteral("Prueba"));
    surface->detachTarget();
}

// Paints and names the swatch in one step, so the spoken colour cannot fall behind the visible
// one. Any id but CellBackSwatch gets the name for the font colour.
void CellPropertiesDialog::clearSwatch(int id, ColorRef color) {
    auto* swatch = findControl<ImageControl>(this, id);
    surface->attachTarget(swatch->drawTarget());
    surface->clearTarget(color);
    surface->detachTarget();
    swatch->setAccessibleName(nameWithColour(id == CellBackSwatch ? "Muestra del color de fondo"
                                                                  : "Muestra del color de fuente",
                                             color));
}

// Changes the working format only, so the committed colour waits for "Aceptar". A result of -1
// means the chooser was cancelled and nothing changes.
void CellPropertiesDialog::chooseColor(int swatch, ColorRef CellFormat::*field) {
    const ColorRef color = chooser.chooseColor(this);
    if (color == -1)
        return;
    state.working.*field = color;
    clearSwatch(swatch, color);
    drawPreview();
}

// Takes the captured colour without opening the chooser. A negative value is ignored and leaves
// both formats and the swatch untouched.
void CellPropertiesDialog::swatchClicked(int swatch, ColorRef CellFormat::*field) {
    const ColorRef color = capturedColor;
    if (color < 0)
        return;
    state.working.*field = color;
    // Written to the committed format as well, so this colour remains there even if the dialog is
    // cancelled.
    state.committed.*field = color;
    clearSwatch(swatch, color);
    drawPreview();
}

void CellPropertiesDialog::styleToggled(QCheckBox* box, std::int32_t CellFormat::*flag) {
    // Stored as exactly 1 or 0, matching the test in initialise().
    state.working.*flag = box->isChecked() ? 1 : 0;
    drawPreview();
}

void CellPropertiesDialog::take() {
    // "Aceptar" by a key leaves the size field holding what was typed.
    sizeList->takeTypedSize();
    // Must follow takeTypedSize(), or the committed format would miss the size just typed.
    state.commitCellEditState();
    // The raw text: the plain text would turn every no-break space into a space.
    state.text = toStored(takeCellText(textBox->document()->toRawText()));
    // Set before accept() closes the dialog, and only here, so every other way of closing reports
    // false.
    acceptedFlag = true;
    accept();
}

bool CellPropertiesDialog::eventFilter(QObject* watched, QEvent* event) {
    // The type is tested first because the cast is valid only for a mouse event. The press is
    // still handed to the base class, so the swatch receives it too.
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == findControl<ImageControl>(this, CellBackSwatch))
            swatchClicked(CellBackSwatch, &CellFormat::backColor);
        else if (watched == findControl<ImageControl>(this, CellTextSwatch))
            swatchClicked(CellTextSwatch, &CellFormat::textColor);
    }
    return QDialog::eventFilter(watched, event);
}

bool openCellEditor(CellEditState& state, const ColorRef& capturedColor, ColorChooser& chooser) {
    CellPropertiesDialog dialog(state, capturedColor, chooser, fontFamilies());
    runDialog(dialog);
    // This is the dialog's own flag, whose accessor hides the QDialog signal of the same name.
    return dialog.accepted();
}

} // namespace quelvara
