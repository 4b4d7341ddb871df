/*
 * Builds a fixed-size dialog from a table of controls and binds it to a CellEditState that the
 * caller owns. Font, size, style and "..." colour changes go to the working set and redraw the
 * preview from it, while an alignment click goes straight to the state. The text box is read when
 * the dialog is accepted, in the same step that commits the working set. One DrawSurface serves
 * the preview and both swatches, so each drawing attaches it to an image and detaches it again.
 * Controls are built first, then filled, then connected.
 */
#include "ui/cellpropertiesdialog.h"

#include "document/cell.h"
#include "document/windows1252.h"
#include "draw/drawsurface.h"
#include "editor/celleditstate.h"
#include "ui/colorchooser.h"
#include "ui/controltable.h"
#include "ui/dialogfont.h"
#include "ui/dialogplacement.h"
#include "ui/dialogrunner.h"
#include "ui/fontlist.h"
#include "ui/imagecontrol.h"
#include "ui/sizelist.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>

namespace quelvara {

namespace {

// Size inside the window frame. The table's geometries are relative to this area, and its lowest
// row ends at 472 + 18 = 490, within the 502 height.
constexpr QSize ClientSize(442, 502);
constexpr int LargestSize = 70;
constexpr int SmallestSize = 6;

// Selects the widget that makeControl creates. A new value needs a case there: the fallback is a
// null pointer, which buildControls would use unchecked.
enum class Kind {
    Label,
    CenteredLabel,
    FontFamilies,
    Sizes,
    Check,
    Group,
    Image,
    Button,
    Text,
    Option
};

struct Row {
    int id;
    Kind kind;
    QRect geometry;
    const char* text; // UTF-8
    int points;       // 0: no font of its own
};

// Built from top to bottom, so the order also sets Qt's default tab order and stacking. The array
// length must match the rows: a spare entry would be zero-initialised and build a label with id 0
// and a null text.
constexpr std::array<Row, 24> Controls{{
    {CellFontLabel, Kind::CenteredLabel, {8, 8, 312, 16}, "Tipo de Fuente", 10},
    {CellFontList, Kind::FontFamilies, {8, 24, 304, 24}, "", 0},
    {CellSizeLabel, Kind::CenteredLabel, {314, 7, 120, 13}, "Tamaño", 10},
    {CellSizeList, Kind::Sizes, {314, 24, 120, 24}, "", 10},
    {CellBold, Kind::Check, {32, 72, 96, 24}, "Negrita", 10},
    {CellItalic, Kind::Check, {32, 96, 96, 24}, "Italica", 10},
    {CellUnderline, Kind::Check, {32, 120, 96, 24}, "Subrayado", 10},
    {CellStrikeOut, Kind::Check, {32, 144, 96, 24}, "Tachado", 10},
    {CellLeading, Kind::Check, {32, 168, 96, 24}, "Leading", 10},
    {CellStyles, Kind::Group, {8, 56, 136, 144}, "Estilos", 10},
    {CellPreview, Kind::Image, {152, 64, 280, 136}, "", 0},
    {CellBackLabel, Kind::Label, {0, 216, 152, 24}, "Color de fondo", 14},
    {CellBackButton, Kind::Button, {151, 208, 56, 32}, "...", 18},
    {CellBackSwatch, Kind::Image, {216, 208, 32, 32}, "", 0},
    {CellTextButton, Kind::Button, {151, 249, 56, 32}, "...", 18},
    {CellTextLabel, Kind::Label, {0, 257, 152, 24}, "Color de fuente", 14},
    {CellTextSwatch, Kind::Image, {216, 249, 32, 32}, "", 0},
    {CellCancel, Kind::Button, {256, 208, 72, 32}, "Cancelar", 10},
    {CellAccept, Kind::Button, {256, 250, 72, 32}, "Aceptar", 10},
    {CellTextBox, Kind::Text, {5, 290, 320, 120}, "", 10},
    {CellAlignLeft, Kind::Option, {5, 412, 210, 18}, "Alineamiento a la Izquierda", 10},
    {CellAlignRight, Kind::Option, {5, 432, 210, 18}, "Alineamiento a la Derecha", 10},
    {CellAlignCenter, Kind::Option, {5, 452, 210, 18}, "Alineamiento al Centro", 10},
    {CellAlignJustified, Kind::Option, {5, 472, 210, 18}, "Alineamiento Justificado", 10},
}};

// Ties a check box to its CellFormat member, so filling the boxes and connecting them run over the
// same table and cannot pair a box with different flags.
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

// Ties a radio button to the alignment value it stands for. It is read in both directions: value
// to button when the dialog is filled, button to value on a click.
struct AlignmentOption {
    int id;
    std::int16_t alignment;
};
constexpr std::array<AlignmentOption, 4> AlignmentOptions{{
    {CellAlignLeft, AlignLeft},
    {CellAlignRight, AlignRight},
    {CellAlignCenter, AlignCenter},
    {CellAlignJustified, AlignJustified},
}};

// The state keeps its strings as Windows-1252 bytes while Qt works in UTF-16. Font names and cell
// text cross that border through this function and toStored.
QString fromStored(const std::string& bytes) {
    return QString::fromStdU16String(decodeWindows1252(bytes));
}

std::string toStored(const QString& text) {
    return encodeWindows1252(text.toStdU16String());
}

QLabel* makeLabel(QWidget* parent, const QString& text, Qt::Alignment horizontal) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(horizontal | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

// Both scroll bars are off and lines wrap at the widget's width, so longer text is reached by
// moving the cursor. Tab goes on to the next control instead of being typed into the text.
QPlainTextEdit* makeTextBox(QWidget* parent) {
    auto* box = new QPlainTextEdit(parent);
    box->setFrameStyle(QFrame::Box | QFrame::Plain);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setTabChangesFocus(true);
    return box;
}

QWidget* makeControl(QWidget* parent, Kind kind, const QString& text) {
    switch (kind) {
    case Kind::Label:
        return makeLabel(parent, text, Qt::AlignLeft);
    case Kind::CenteredLabel:
        return makeLabel(parent, text, Qt::AlignHCenter);
    case Kind::FontFamilies:
        return new FontList(parent);
    case Kind::Sizes:
        return new SizeList(parent);
    case Kind::Check:
        return new QCheckBox(text, parent);
    case Kind::Group: {
        auto* group = new QGroupBox(text, parent);
        group->setAlignment(Qt::AlignHCenter);
        return group;
    }
    case Kind::Image:
        return new ImageControl(parent);
    case Kind::Button: {
        auto* button = new QPushButton(text, parent);
        // Enter in the size field must not press a "..." button.
        button->setAutoDefault(false);
        return button;
    }
    case Kind::Text:
        return makeTextBox(parent);
    case Kind::Option:
        return new QRadioButton(text, parent);
    }
    return nullptr;
}

} // namespace

// Works in three steps: bring breaks to one form, cut at the limit, then turn breaks into spaces.
// The order matters, because the cut has to count a break as two characters although it ends up as
// one.
QString takeCellText(const QString& content) {
    QString text = content;
    // Reducing CR LF and lone CR to LF first keeps the later expansion from producing CR CR LF out
    // of a break that already had its CR.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    // With breaks at two characters, "ab", a break and "cd" count as 6 here but come back as the 5
    // characters "ab cd". A text with breaks that is cut here therefore usually returns fewer than
    // 273 characters.
    text.truncate(CellTextBoxLimit);
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    // The cut can fall between CR and LF. After 272 letters and a break, the CR is character 273
    // and stays without its LF; this turns it into the one space the break is due.
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// Keeps references to the state, the captured colour and the chooser, so all three must outlive
// the dialog. The surface is created in the initialiser list because buildControls already needs
// it for fonts and for clearing images.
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

// Defined here, where DrawSurface is a complete type; the header only declares it, and unique_ptr
// cannot delete an incomplete type.
CellPropertiesDialog::~CellPropertiesDialog() = default;

// Creates the table's controls as direct children of the dialog, the style boxes included, and
// names each by its id so that findControl can fetch it later. The member pointers to the lists
// and the text box are set here, so initialise and connectEvents must run afterwards.
void CellPropertiesDialog::buildControls(const QStringList& families) {
    for (const Row& row : Controls) {
        QWidget* control = makeControl(this, row.kind, QString::fromUtf8(row.text));
        control->setObjectName(controlName(row.id));
        control->setGeometry(row.geometry);
        if (row.points > 0)
            control->setFont(
                surface->requestFont(QLatin1String(DialogFontFace), row.points, StyleBold)->font);
        if (row.kind == Kind::FontFamilies) {
            fontList = static_cast<FontList*>(control);
            fontList->setEntryHeight(fontList->defaultEntryHeight() + 4);
            fillFontList(*fontList, families);
            // Needs the families in the list already, since it searches the entries for the
            // committed font name.
            selectCommittedFace();
        } else if (row.kind == Kind::Image) {
            // Gives each image a white start. The preview and the swatches get their real colours
            // in initialise.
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
    for (int id : {CellBackSwatch, CellTextSwatch})
        findControl<ImageControl>(this, id)->installEventFilter(this);
}

// Selects the first entry that begins with the committed name, ignoring case. It is a prefix
// match, so "Arial" would also accept "Arial Black" if that came earlier in the list. Without a
// match nothing is selected and the stored name stays as it is.
void CellPropertiesDialog::selectCommittedFace() {
    const QString face = fromStored(state.committed.fontName);
    for (int i = 0; i < fontList->count(); ++i) {
        if (fontList->itemText(i).startsWith(face, Qt::CaseInsensitive)) {
            fontList->setCurrentIndex(i);
            return;
        }
    }
    fontList->setCurrentIndex(-1);
}

// Fills the controls from the committed set, whereas the preview at the end draws the working set,
// so the two must agree when the dialog opens. An alignment that is not in the table leaves all
// four options unchecked.
void CellPropertiesDialog::initialise() {
    acceptedFlag = false;
    textBox->setPlainText(fromStored(state.text));
    for (const AlignmentOption& option : AlignmentOptions) {
        if (option.alignment == state.alignment)
            findControl<QRadioButton>(this, option.id)->setChecked(true);
    }
    clearSwatch(CellBackSwatch, state.committed.backColor);
    clearSwatch(CellTextSwatch, state.committed.textColor);
    for (const StyleBox& style : StyleBoxes)
        findControl<QCheckBox>(this, style.id)->setChecked(state.committed.*style.flag == 1);
    // The index is the distance from the smallest size, which relies on the list holding
    // consecutive sizes from 6 up: size 12 gives index 6 and size 70 gives index 64. A size
    // outside 6 to 70 selects nothing and remains in the state until another is picked.
    const int size = state.committed.fontSize;
    sizeList->setCurrentIndex(size >= SmallestSize && size <= LargestSize ? size - SmallestSize
                                                                          : -1);
    drawPreview();
}

// Must run once, after initialise: connected earlier, filling the controls would write into the
// working set, and connected twice, each change would be handled twice.
void CellPropertiesDialog::connectEvents() {
    // Follows a change of selection from any source but does not redraw. Index -1 means no
    // selection and has no name to store, so the previous font name is kept.
    connect(fontList, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            state.working.fontName = toStored(fontList->itemText(index));
    });
    // Sent when the user picks an entry, even the one already selected, where currentIndexChanged
    // stays silent. The name is therefore stored again before the preview is drawn.
    connect(fontList, &QComboBox::activated, this, [this](int index) {
        state.working.fontName = toStored(fontList->itemText(index));
        drawPreview();
    });
    connect(sizeList, &QComboBox::activated, this, [this](int index) {
        state.working.fontSize = static_cast<std::int16_t>(sizeList->itemText(index).toInt());
        drawPreview();
    });
    for (const StyleBox& style : StyleBoxes) {
        QCheckBox* box = findControl<QCheckBox>(this, style.id);
        connect(box, &QCheckBox::toggled, this,
                [this, box, flag = style.flag] { styleToggled(box, flag); });
    }
    connect(findControl<QPushButton>(this, CellBackButton), &QPushButton::clicked, this,
            [this] { chooseColor(CellBackSwatch, &CellFormat::backColor); });
    connect(findControl<QPushButton>(this, CellTextButton), &QPushButton::clicked, this,
            [this] { chooseColor(CellTextSwatch, &CellFormat::textColor); });
    // Uses clicked rather than toggled, so the button that loses its check does not report as
    // well. The value is copied into the lambda because the loop variable is gone when the click
    // comes.
    for (const AlignmentOption& option : AlignmentOptions) {
        connect(findControl<QRadioButton>(this, option.id), &QRadioButton::clicked, this,
                [this, alignment = option.alignment] { state.alignment = alignment; });
    }
    connect(findControl<QPushButton>(this, CellCancel), &QPushButton::clicked, this,
            &QDialog::reject);
    connect(findControl<QPushButton>(this, CellAccept), &QPushButton::clicked, this,
            &CellPropertiesDialog::take);
}

// Redraws the whole image from the working set, so callers must store their change first. Clearing
// comes before printing, or the background would cover the sample word.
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

void CellPropertiesDialog::clearSwatch(int id, ColorRef color) {
    surface->attachTarget(findControl<ImageControl>(this, id)->drawTarget());
    surface->clearTarget(color);
    surface->detachTarget();
}

// Changes the working set alone, so the choice reaches the committed set through "Aceptar". A
// result of -1 means the chooser was cancelled, and then field, swatch and preview stay as they
// were.
void CellPropertiesDialog::chooseColor(int swatch, ColorRef CellFormat::*field) {
    const ColorRef color = chooser.chooseColor(this);
    if (color == -1)
        return;
    state.working.*field = color;
    clearSwatch(swatch, color);
    drawPreview();
}

// Reads the captured colour through the reference at the moment of the click, so a capture made
// while the dialog is open counts. A negative value is no colour and changes nothing. Because the
// committed set is written too, closing with "Cancelar" does not take this colour back.
void CellPropertiesDialog::swatchClicked(int swatch, ColorRef CellFormat::*field) {
    const ColorRef color = capturedColor;
    if (color < 0)
        return;
    state.working.*field = color;
    state.committed.*field = color;
    clearSwatch(swatch, color);
    drawPreview();
}

// Stores exactly 1 or 0, matching initialise, which checks a box only when its flag equals 1.
void CellPropertiesDialog::styleToggled(QCheckBox* box, std::int32_t CellFormat::*flag) {
    state.working.*flag = box->isChecked() ? 1 : 0;
    drawPreview();
}

// The one place where the text box's content reaches the state. The flag is set before accept()
// closes the dialog, so accepted() is already right when the waiting caller goes on.
void CellPropertiesDialog::take() {
    state.commitCellEditState();
    state.text = toStored(takeCellText(textBox->toPlainText()));
    acceptedFlag = true;
    accept();
}

// Installed on the two swatches, which react to a left press. The event is still handed to the
// base class afterwards, so the image's own handling goes on.
bool CellPropertiesDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == findControl<ImageControl>(this, CellBackSwatch))
            swatchClicked(CellBackSwatch, &CellFormat::backColor);
        else if (watched == findControl<ImageControl>(this, CellTextSwatch))
            swatchClicked(CellTextSwatch, &CellFormat::textColor);
    }
    return QDialog::eventFilter(watched, event);
}

// The dialog lives on this stack frame, and runDialog must return before the result is read.
// Closing by any way other than "Aceptar" gives false.
bool openCellEditor(CellEditState& state, const ColorRef& capturedColor, ColorChooser& chooser) {
    CellPropertiesDialog dialog(state, capturedColor, chooser, fontFamilies());
    runDialog(dialog);
    return dialog.accepted();
}

} // namespace quelvara
