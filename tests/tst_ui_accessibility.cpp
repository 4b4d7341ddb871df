/*
 * Asks Qt's accessibility layer, as a screen reader would, for the drawing area, the dialogs'
 * controls and the favourites palette, and compares roles, names, cells and focus. The drawing
 * area is reached through a MainWindow run by commands, with its dialog hooks replaced by lambdas
 * that answer at once. The other tests build a dialog directly and find controls by object name,
 * which is the control's id in decimal. Interfaces are fetched after the window or dialog exists,
 * and cells are asked for again after a command replaces the grid.
 */
#include "document/favouritesfile.h"
#include "editor/colorcommands.h"
#include "files/filesystem.h"
#include "support.h"
#include "ui/capturedcolor/capturedcolorbox.h"
#include "ui/cellproperties/cellpropertiesdialog.h"
#include "ui/commandids.h"
#include "ui/controls/gridaccessible.h"
#include "ui/drawingarea.h"
#include "ui/favourites/favouritesdialog.h"
#include "ui/fileprompt/filenameprompt.h"
#include "ui/mainwindow.h"
#include "ui/newtable/newtabledialog.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

using namespace quelvara;

namespace {

// Qt keeps the interface in its own cache and owns it, so callers must not delete it; it goes away
// with the object it describes.
QAccessibleInterface* accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// What a reader says for a control. Combo boxes here are named by their value, as the toolkit
// does on this platform, and take their caption from the label they are the buddy of.
QString spokenName(QWidget* control) {
    QAccessibleInterface* spoken = accessible(control);
    if (spoken->role() != QAccessible::ComboBox)
        return spoken->text(QAccessible::Name);
    // Each relation pairs the related interface with the kind of relation, so `first().first` is
    // the label itself. A combo box with no label gives a null string, which then fails the
    // comparison with the expected caption.
    const auto labels = spoken->relations(QAccessible::Label);
    return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
}

QString cellName(QAccessibleTableInterface* table, int row, int column) {
    QAccessibleInterface* cell = table->cellAt(row, column);
    return cell ? cell->text(QAccessible::Name) : QStringLiteral("<none>");
}

// `which` is the first column of controlsHaveSpanishNames_data; a string matched by none of the
// tests, such as "file name", gives the file name prompt. The core and the chooser must outlive
// the returned dialog, so callers declare them first.
std::unique_ptr<QDialog> openDialog(const QString& which, EditorCore& core, ColorChooser& chooser) {
    // Static because the dialog is used after this function returns, and the favourites dialog
    // writes the colour it captures back through this variable.
    static ColorRef captured = Black;
    if (which == QLatin1String("cell"))
        return std::make_unique<CellPropertiesDialog>(core.cellEditState(), captured, chooser,
                                                      QStringList{QStringLiteral("Arial")});
    if (which == QLatin1String("new table"))
        return std::make_unique<NewTableDialog>(core.timetable(), core.cellEditState(), chooser);
    if (which == QLatin1String("captured"))
        return std::make_unique<CapturedColorBox>(Black);
    if (which == QLatin1String("favourites"))
        return std::make_unique<FavouritesDialog>(core.programFolder(), captured, chooser);
    return std::make_unique<FileNamePrompt>(core, nullptr);
}

} // namespace

// Each test makes its own window or dialog, so no widget state passes from one to the next; what
// they share is the temporary folder.
class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    // Without a reader the toolkit stays inactive and passes no events on: the test asks as a
    // reader does once told, after each change.
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        // A failure in initTestCase makes Qt Test skip the remaining tests, so none of them runs
        // without a folder to work in.
        QVERIFY(folder.isValid());
    }

    // Before a table is created the area must still answer as a table, with no rows and no
    // children, and lookups for a cell or the focused child must give null.
    void drawingAreaIsAnEmptyTableBeforeNuevo() {
        MainWindow window(folder.path());
        window.show();
        QAccessibleInterface* area = accessible(&window.drawingArea());
        QVERIFY(area);
        QCOMPARE(area->role(), QAccessible::Table);
        QCOMPARE(area->text(QAccessible::Name), QStringLiteral("Horario"));
        QAccessibleTableInterface* table = area->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 0);
        QCOMPARE(table->columnCount(), 0);
        QCOMPARE(area->childCount(), 0);
        QCOMPARE(table->cellAt(0, 0), nullptr);
        QCOMPARE(area->focusChild(), nullptr);
    }

    // Queried after each change, as a reader does when told.
    void tableFollowsNuevoCellChangesAndLeer() {
        MainWindow window(folder.path());
        window.show();
        // The hook below captures these two by reference, so changing them later makes the next
        // NewTableCommand create a table of another size.
        std::int16_t columns = 7;
        std::int16_t rows = 5;
        // The hooks are set before the first command, so that each command runs to its end without
        // waiting for a user. The choice lists columns before rows: 7 and 5 give 5 rows of 7
        // cells.
        window.newTableDialog = [&](Timetable&, const CellEditState&, ColorChooser&) {
            return NewTableChoice{true, columns, rows};
        };
        window.cellEditor = [](CellEditState& state, const ColorRef&, ColorChooser&) {
            state.text = "Lunes";
            return true;
        };
        window.fileNamePrompt = [](QWidget*, EditorCore& core) {
            core.setWorkName("semana");
            return true;
        };
        window.question = [](QWidget*, const QString&) { return true; };
        QAccessibleInterface* area = accessible(&window.drawingArea());
        QAccessibleTableInterface* table = area->tableInterface();
        QVERIFY(table);

        window.onCommand(NewTableCommand);
        QCOMPARE(table->rowCount(), 5);
        QCOMPARE(table->columnCount(), 7);
        // One child for each cell: 5 rows x 7 columns = 35.
        QCOMPARE(area->childCount(), 35);
        QAccessibleInterface* last = table->cellAt(4, 6);
        QVERIFY(last);
        QCOMPARE(last->role(), QAccessible::Cell);
        QCOMPARE(last->tableCellInterface()->rowIndex(), 4);
        QCOMPARE(last->tableCellInterface()->columnIndex(), 6);
        QCOMPARE(last->tableCellInterface()->table(), area);
        // Children are numbered row by row: row 4, column 6 is 4 x 7 + 6 = 34, the last of the 35.
        // child() must undo what indexOfChild() does.
        QCOMPARE(area->indexOfChild(last), 34);
        QCOMPARE(area->child(34), last);
        QCOMPARE(cellName(table, 1, 2), QStringLiteral("vacía"));
        // Rows run from 0 to 4 and columns from 0 to 6, so 5 and 7 are the first positions outside
        // the grid.
        QCOMPARE(table->cellAt(5, 0), nullptr);
        QCOMPARE(table->cellAt(0, 7), nullptr);

        // A left press on column 2, row 1 (cells of 140 x 106), inside the border.
        QTest::mouseClick(&window.drawingArea(), Qt::LeftButton, {}, QPoint(1 + 300, 1 + 150));
        // Past the border of 1, 300 / 140 gives column 2 and 150 / 106 gives row 1, so the text
        // set by the cellEditor hook must be the name of cell (1, 2).
        QCOMPARE(cellName(table, 1, 2), QStringLiteral("Lunes"));
        // Saved before the next command replaces the table, so that ReadCommand further down has
        // the 5 x 7 table with "Lunes" to bring back.
        window.onCommand(SaveCommand);

        // The id is kept rather than the pointer, which would dangle once the cell is deleted;
        // looking up the id of a deleted interface gives null.
        const QAccessible::Id before = QAccessible::uniqueId(table->cellAt(1, 2));
        columns = 3;
        rows = 2;
        window.onCommand(NewTableCommand);
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->columnCount(), 3);
        // Row 1, column 2 exists in both grids, being the last cell of the 2 x 3 one, so its name
        // shows that the old text was not carried over.
        QCOMPARE(cellName(table, 1, 2), QStringLiteral("vacía"));
        QCOMPARE(QAccessible::accessibleInterface(before), nullptr); // the old grid's cells go

        // Reading a file must drop the cells as creating a table does, so a cell of the small grid
        // is followed by its id too.
        const QAccessible::Id small = QAccessible::uniqueId(table->cellAt(1, 2));
        window.onCommand(ReadCommand);
        QCOMPARE(QAccessible::accessibleInterface(small), nullptr);
        QCOMPARE(table->rowCount(), 5);
        QCOMPARE(table->columnCount(), 7);
        QCOMPARE(cellName(table, 1, 2), QStringLiteral("Lunes"));
        QCOMPARE(cellName(table, 1, 1), QStringLiteral("vacía"));
    }

    void focusCellIsTheFocusedCell() {
        MainWindow window(folder.path());
        window.newTableDialog = [](Timetable&, const CellEditState&, ColorChooser&) {
            return NewTableChoice{true, 4, 3};
        };
        window.show();
        window.activateWindow();
        // Key clicks sent to the window handle go to the widget holding the focus, which needs an
        // active window.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.onCommand(NewTableCommand);
        window.drawingArea().setFocus();
        QAccessibleInterface* area = accessible(&window.drawingArea());
        QAccessibleTableInterface* table = area->tableInterface();
        // A new table starts with its focus on row 0, column 0. Right and then Down lead from
        // there to row 1, column 1.
        QCOMPARE(area->focusChild(), table->cellAt(0, 0));

        QTest::keyClick(window.windowHandle(), Qt::Key_Right);
        QTest::keyClick(window.windowHandle(), Qt::Key_Down);
        QAccessibleInterface* focused = table->cellAt(1, 1);
        QCOMPARE(area->focusChild(), focused);
        QVERIFY(focused->state().focused);
        QVERIFY(!table->cellAt(0, 0)->state().focused);
        // rect() and childAt() both use screen coordinates, so the centre of a cell's rectangle
        // must lead back to that same cell.
        QCOMPARE(area->childAt(focused->rect().center().x(), focused->rect().center().y()),
                 focused);

        // A cell counts as focused while the drawing area itself has the focus, so losing it
        // clears the cell's state and leaves no focused child.
        window.drawingArea().clearFocus();
        QVERIFY(!focused->state().focused);
        QCOMPARE(area->focusChild(), nullptr);
    }

    void controlsHaveSpanishNames_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        // The tag joins dialog and id, which keeps the rows distinct in the test's output. The
        // names hold accented letters, hence fromUtf8.
        const auto row = [](const char* dialog, int id, const char* name) {
            QTest::addRow("%s %d", dialog, id)
                << QString::fromUtf8(dialog) << id << QString::fromUtf8(name);
        };
        row("cell", CellBackButton, "Elegir color de fondo");
        row("cell", CellTextButton, "Elegir color de fuente");
        row("cell", CellBackSwatch, "Muestra del color de fondo: rojo 255, verde 255, azul 255");
        row("cell", CellTextSwatch, "Muestra del color de fuente: rojo 0, verde 0, azul 0");
        row("cell", CellPreview, "Vista previa");
        row("cell", CellFontList, "Tipo de Fuente");
        row("cell", CellSizeList, "Tamaño");
        row("cell", CellTextBox, "Texto de la celda");
        row("new table", NewTablePreview, "Vista Aproximada");
        row("new table", NewTableColumnsBox, "Columnas");
        row("new table", NewTableRowsBox, "Filas");
        row("new table", NewTableColorButton, "Elegir color de lineas");
        row("new table", NewTableSwatch, "Muestra del color de lineas: rojo 0, verde 0, azul 0");
        row("new table", NewTableThicknessList, "Grosor de lineas");
        row("captured", CapturedSwatch, "Muestra del color captado: rojo 0, verde 0, azul 0");
        row("favourites", FavouritesPaletteArea, "Paleta de colores favoritos");
        // Expected to be white on opening, although openDialog passes black as the captured
        // colour.
        row("favourites", FavouritesSelectedArea,
            "Color seleccionado: rojo 255, verde 255, azul 255");
        row("file name", FileNameBox, "Nombre del fichero");
    }
    void controlsHaveSpanishNames() {
        QFETCH(QString, dialog);
        QFETCH(int, id);
        QFETCH(QString, name);
        // QTemporaryDir gives its path without a closing slash, and the program folder is passed
        // with one.
        EditorCore core(folder.path() + QLatin1Char('/'));
        ColorChooser chooser;
        const std::unique_ptr<QDialog> open = openDialog(dialog, core, chooser);
        QWidget* control = open->findChild<QWidget*>(QString::number(id));
        QVERIFY(control);
        QCOMPARE(spokenName(control), name);
        // A plain control: no cells of a grid hang under it.
        if (accessible(control)->role() != QAccessible::Table && !control->findChild<QWidget*>())
            QCOMPARE(accessible(control)->childCount(), 0);
    }

    // The size list's text field, which readers reach inside the list, has a name of its own.
    void sizeFieldIsNamed() {
        EditorCore core(folder.path() + QLatin1Char('/'));
        ColorChooser chooser;
        const std::unique_ptr<QDialog> dialog = openDialog("cell", core, chooser);
        QAccessibleInterface* list =
            accessible(dialog->findChild<QWidget*>(QString::number(CellSizeList)));
        QAccessibleInterface* field = nullptr;
        // Looks through the direct children for an editable text; `field` stays null when there is
        // none, and the check after the loop reports it.
        for (int i = 0; i < list->childCount(); ++i) {
            if (list->child(i)->role() == QAccessible::EditableText)
                field = list->child(i);
        }
        QVERIFY(field);
        QCOMPARE(field->text(QAccessible::Name), QStringLiteral("Tamaño"));
    }

    // A swatch's name follows the colour it shows: here the captured red a click applies.
    void swatchNameFollowsItsColour() {
        EditorCore core(folder.path() + QLatin1Char('/'));
        ColorChooser chooser;
        // Red differs from the white background the dialog starts with, so a name that did not
        // follow the click would be noticed.
        const ColorRef captured = rgb(255, 0, 0);
        CellPropertiesDialog dialog(core.cellEditState(), captured, chooser,
                                    QStringList{QStringLiteral("Arial")});
        auto* swatch = dialog.findChild<QWidget*>(QString::number(CellBackSwatch));
        QTest::mouseClick(swatch, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(spokenName(swatch),
                 QStringLiteral("Muestra del color de fondo: rojo 255, verde 0, azul 0"));
    }

    // The palette is a table of its 13 x 10 squares, each named by the colour stored for it;
    // the focus square is the focused cell, and readers are told as the arrows move it. A
    // right press there names "Color seleccionado" with the colour it captured.
    void paletteIsATableOfColours() {
        QTemporaryDir dir;
        FavouritePalette stored = defaultFavourites();
        // square() takes the column first and cellAt() the row first: square(12, 9) is the last
        // square and is read below as cell (9, 12).
        stored.square(1, 1).color = rgb(255, 0, 0);
        stored.square(12, 9).color = rgb(1, 2, 3);
        const QString programFolder = dir.path() + QLatin1Char('/');
        // Stored before the dialog is built, since the dialog is given just the folder and has to
        // find these colours there.
        QVERIFY(storeFavourites(systemFileSystem(), stored, favouritesPath(programFolder)).ok());
        ColorRef captured = White;
        ColorChooser chooser;
        FavouritesDialog dialog(programFolder, captured, chooser);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* palette = dialog.findChild<QWidget*>(QString::number(FavouritesPaletteArea));
        QAccessibleInterface* area = accessible(palette);
        QCOMPARE(area->role(), QAccessible::Table);
        QCOMPARE(area->text(QAccessible::Name), QStringLiteral("Paleta de colores favoritos"));
        QAccessibleTableInterface* table = area->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 10);
        QCOMPARE(table->columnCount(), 13);
        QCOMPARE(area->childCount(), 130);
        QCOMPARE(cellName(table, 0, 0), QStringLiteral("rojo 255, verde 255, azul 255"));
        QCOMPARE(cellName(table, 1, 1), QStringLiteral("rojo 255, verde 0, azul 0"));
        QCOMPARE(cellName(table, 9, 12), QStringLiteral("rojo 1, verde 2, azul 3"));
        QCOMPARE(table->cellAt(10, 0), nullptr);
        QCOMPARE(table->cellAt(0, 13), nullptr);
        QAccessibleInterface* red = table->cellAt(1, 1);
        QCOMPARE(area->childAt(red->rect().center().x(), red->rect().center().y()), red);

        // Static, so that the lambda below can reach it without a capture; being static it also
        // keeps its contents, hence the clear().
        static QList<QAccessibleInterface*> focusEvents;
        focusEvents.clear();
        GridAccessible::tell = [](QAccessibleEvent* event) {
            if (event->type() == QAccessible::Focus)
                focusEvents << event->accessibleInterface();
        };
        // A failed QCOMPARE returns from the test at once. The guard still puts the usual function
        // back, so later events do not end up in this list.
        const auto restore =
            qScopeGuard([] { GridAccessible::tell = QAccessible::updateAccessibility; });
        palette->setFocus();
        QCOMPARE(area->focusChild(), table->cellAt(0, 0));
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Right);
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Down);
        // Right moves to row 0, column 1 and Down to the red square, giving one focus event each
        // and in that order. Taking the focus at the start must add none.
        QCOMPARE(focusEvents, (QList<QAccessibleInterface*>{table->cellAt(0, 1), red}));
        QCOMPARE(area->focusChild(), red);
        QVERIFY(red->state().focused);
        QVERIFY(!table->cellAt(0, 0)->state().focused);

        // The Menu key acts on the focus square as a right press would, so the red one is
        // captured.
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Menu);
        auto* selected = dialog.findChild<QWidget*>(QString::number(FavouritesSelectedArea));
        QCOMPARE(accessible(selected)->text(QAccessible::Name),
                 QStringLiteral("Color seleccionado: rojo 255, verde 0, azul 0"));
    }

private:
    // Deleted with its contents when the test object is destroyed.
    QTemporaryDir folder;
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(AccessibilityTest)
#include "tst_ui_accessibility.moc"
