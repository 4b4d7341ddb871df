/*
 * Runs the dialog for a new table: two count boxes, a line colour, a line thickness and a preview
 * of both line settings. Colour and thickness go straight into the document and redraw the
 * preview, whereas the counts are read and checked only on accepting. One DrawSurface serves
 * preview and swatch in turn, so each drawing method attaches it, draws and detaches it again.
 * showNewTableDialog opens the dialog, waits and returns the choice.
 */
#include "ui/newtable/newtabledialog.h"

#include "document/timetable.h"
#include "draw/drawsurface.h"
#include "editor/celleditstate.h"
#include "ui/colorchooser/colorchooser.h"
#include "ui/controls/accessiblenames.h"
#include "ui/controls/colourwords.h"
#include "ui/controls/controltable.h"
#include "ui/controls/dialogplacement.h"
#include "ui/controls/dialogrunner.h"
#include "ui/controls/imagecontrol.h"
#include "ui/controls/readingorder.h"
#include "ui/messagebox/messagebox.h"
#include "ui/newtable/countreader.h"
#include "ui/newtable/digitkeyfilter.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <array>

namespace quelvara {

namespace {

constexpr QSize ClientSize(421, 352);
// List row n stands for thickness n + 1, so rows 0 to 9 cover 1 to 10.
constexpr int ThicknessItems = 10;

using enum ControlKind;

// Each rectangle is left, top, width and height inside ClientSize: the accept button ends at 339 +
// 72 = 411, 10 pixels short of the right edge. The array size must follow the number of entries,
// as a size too large would add zeroed ones.
constexpr std::array<ControlEntry, 14> Controls{{
    {NewTablePreview, Image, {8, 8, 150, 150}, "", 0},
    {NewTablePreviewLabel, CenteredLabel, {8, 160, 152, 24}, "Vista Aproximada", 10},
    {NewTableColumnsLabel, CenteredLabel, {184, 32, 88, 24}, "Columnas", 10},
    {NewTableTimesLabel, Label, {272, 28, 24, 20}, "x", 14},
    {NewTableRowsLabel, CenteredLabel, {286, 33, 74, 23}, "Filas", 10},
    {NewTableColumnsBox, TextBox, {192, 56, 72, 24}, "", 0},
    {NewTableRowsBox, TextBox, {286, 56, 72, 24}, "", 0},
    {NewTableColorButton, Button, {304, 139, 56, 32}, "...", 18},
    {NewTableColorLabel, Label, {192, 146, 112, 24}, "Color de lineas", 10},
    {NewTableSwatch, Image, {368, 139, 40, 32}, "", 0},
    {NewTableThicknessLabel, Label, {8, 192, 144, 24}, "Grosor de lineas", 10},
    {NewTableThicknessList, ListBox, {8, 216, 172, 72}, "", 24},
    {NewTableCancel, Button, {8, 312, 72, 24}, "Cancelar", 10},
    {NewTableAccept, Button, {339, 312, 72, 24}, "Aceptar", 10},
}};

// These controls have no telling text of their own. The swatch is absent because fillSwatch names
// it after its current colour.
constexpr std::array<ControlName, 5> Names{{
    {NewTablePreview, "Vista Aproximada"},
    {NewTableColumnsBox, "Columnas"},
    {NewTableRowsBox, "Filas"},
    {NewTableColorButton, "Elegir color de lineas"},
    {NewTableThicknessList, "Grosor de lineas"},
}};

// The limits are written out by hand, so a change to MaxRows or MaxColumns needs a change here
// too. The accented letter is why the text is read as UTF-8.
const char* const DimensionsRefused =
    "Columnas o Filas no tienen una dimensión admitida por este programa.\r\n"
    "Las dimensiones admitidas son : \r\n"
    "minimo 1 filas y 1 columnas \r\n"
    "maximo 21 filas y 53 columnas ";

// Box corners of the preview's 3 x 3 grid.
constexpr int GridOrigin = 10;
// Three steps put the grid lines at 10, 44, 78 and 112, inside the 150-pixel preview.
constexpr int GridStep = 34;

// Both ends are admitted. An empty box reads as 0 and a number beyond 16 bits as -32768, so this
// check refuses them as well.
bool admitted(int columns, int rows) {
    return columns >= 1 && columns <= MaxColumns && rows >= 1 && rows <= MaxRows;
}

// Always two digits up to 99, as in "03 grosor", because thicknessSelected reads the number back
// from the first two characters.
QString thicknessItemText(int thickness) {
    return QStringLiteral("%1 grosor").arg(thickness, 2, 10, QLatin1Char('0'));
}

} // namespace

NewTableDialog::NewTableDialog(Timetable& document, const CellEditState& editState,
                               ColorChooser& chooser, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      document(document), editState(editState), chooser(chooser), message(showMessage),
      surface(std::make_unique<DrawSurface>()) {
    setWindowTitle(QStringLiteral("Nuevo Horario"));
    setFixedSize(ClientSize);
    centreClientArea(*this);
    buildLayout();

    // The first grid lies on white: passing true below keeps drawPreviewGrid from clearing to the
    // cell back colour, as every later redraw does.
    clearPreview(White);
    fillSwatch();
    drawPreviewGrid(true);
    // Selecting the current thickness is not a change: connect only afterwards.
    thicknessList->setCurrentRow(document.lineThickness - 1);

    connect(thicknessList, &QListWidget::itemSelectionChanged, this,
            &NewTableDialog::thicknessSelected);
    connect(findControl<QPushButton>(this, NewTableColorButton), &QPushButton::clicked, this,
            &NewTableDialog::chooseLineColor);
    connect(findControl<QPushButton>(this, NewTableCancel), &QPushButton::clicked, this,
            &QDialog::reject);
    connect(findControl<QPushButton>(this, NewTableAccept), &QPushButton::clicked, this,
            &NewTableDialog::acceptCounts);
}

NewTableDialog::~NewTableDialog() = default;

// The controls must be built before they are named or looked up, and the list found before it is
// filled.
void NewTableDialog::buildLayout() {
    buildControls(this, Controls);
    nameControls(*this, Names);
    preview = findControl<ImageControl>(this, NewTablePreview);
    swatch = findControl<ImageControl>(this, NewTableSwatch);
    columnsBox = findControl<QLineEdit>(this, NewTableColumnsBox);
    rowsBox = findControl<QLineEdit>(this, NewTableRowsBox);
    thicknessList = findControl<QListWidget>(this, NewTableThicknessList);
    // The filter stops typed characters but not pasted ones, so acceptCounts still has to cope
    // with arbitrary text.
    DigitKeyFilter::install(columnsBox);
    DigitKeyFilter::install(rowsBox);
    fillThicknessList();
    // Enter in a count box means "Aceptar".
    findControl<QPushButton>(this, NewTableAccept)->setDefault(true);
    constexpr std::array<int, 2> Closing{NewTableCancel, NewTableAccept};
    tabInReadingOrder(*this, Closing);
}

void NewTableDialog::fillThicknessList() {
    for (int thickness = 1; thickness <= ThicknessItems; ++thickness) {
        thicknessList->addItem(thicknessItemText(thickness));
    }
}

void NewTableDialog::fillSwatch() {
    surface->attachTarget(swatch->drawTarget());
    surface->clearTarget(document.lineColor);
    surface->detachTarget();
    // The accessible name includes the colour, so it is renewed whenever the swatch is.
    swatch->setAccessibleName(nameWithColour("Muestra del color de lineas", document.lineColor));
}

void NewTableDialog::clearPreview(ColorRef color) {
    surface->attachTarget(preview->drawTarget());
    surface->clearTarget(color);
    surface->detachTarget();
}

void NewTableDialog::drawPreviewGrid(bool opening) {
    if (!opening) {
        // clearPreview attaches and detaches the surface itself, so it has to run before the
        // attach below.
        clearPreview(editState.committedBackColor());
    }
    surface->attachTarget(preview->drawTarget());
    surface->setPenWidth(document.lineThickness);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // The box in column 1 of row 2 runs from (44, 78) to (78, 112). Neighbours share their
            // edges, so the grid shows single lines.
            const int x = GridOrigin + GridStep * column;
            const int y = GridOrigin + GridStep * row;
            surface->drawBox(x, y, x + GridStep, y + GridStep, 0, document.lineColor, NoColor);
        }
    }
    // The surface outlives this call and is shared with the swatch, so the pen goes back to width
    // 1.
    surface->setPenWidth(1);
    surface->detachTarget();
}

void NewTableDialog::chooseLineColor() {
    const ColorRef color = chooser.chooseColor(this);
    // -1 means that no colour was chosen; document, swatch and preview stay as they are.
    if (color == -1) {
        return;
    }
    document.lineColor = color;
    fillSwatch();
    drawPreviewGrid(false);
}

void NewTableDialog::thicknessSelected() {
    // The signal carries no item and also fires when the selection is emptied; the old thickness
    // then stays.
    const QList<QListWidgetItem*> selected = thicknessList->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    // "07 grosor" gives "07" and so 7.
    document.lineThickness = static_cast<std::int16_t>(selected.front()->text().left(2).toInt());
    drawPreviewGrid(false);
}

void NewTableDialog::acceptCounts() {
    // Text after the number is ignored and halves go to the even neighbour: "12abc" counts as 12
    // and "2.5" as 2.
    const std::int16_t columns = readCount(columnsBox->text());
    const std::int16_t rows = readCount(rowsBox->text());
    if (!admitted(columns, rows)) {
        message(this, QString::fromUtf8(DimensionsRefused));
        // The dialog stays open with the typed text, so the user can correct it.
        return;
    }
    // The choice is stored before accept(), so it is complete once the dialog reports that it has
    // finished.
    chosen = NewTableChoice{true, columns, rows};
    accept();
}

NewTableChoice showNewTableDialog(Timetable& document, const CellEditState& editState,
                                  ColorChooser& chooser, QPointer<NewTableDialog>& open) {
    // The rest of the program keeps running during runDialog, so the same command can arrive
    // again; it then gets a choice with accepted false.
    if (open) {
        return {};
    }
    NewTableDialog dialog(document, editState, chooser);
    open = &dialog; // cleared by the dialog's destruction
    // Only the counts are dropped here; line settings already picked remain in the document.
    if (runDialog(dialog) != QDialog::Accepted) {
        return {};
    }
    return dialog.choice();
}

} // namespace quelvara
