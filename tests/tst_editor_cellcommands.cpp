/*
 * Exercises what mouse presses do to a timetable: a left press edits, copies or pastes the cell
 * under the pointer, and a right press captures a colour from the picture. A small fixture joins
 * an editor core to an in-memory image and passes in functions that play the part of the cell
 * editor dialog. The tests then compare the cells, the core's modes and the pixels shown. An edit
 * passes through the core's edit state, reaches the table only when the editor function returns
 * true, and is then drawn and copied to the image.
 */
#include "draw/colorconv.h"
#include "draw/fontsetup.h"
#include "editor/cellcommands.h"
#include "editor/editorcore.h"
#include "support.h"

#include <QImage>
#include <QtTest>

using namespace quelvara;

namespace {

constexpr ColorRef Red = rgb(255, 0, 0);
constexpr ColorRef Green = rgb(0, 200, 0);

// The core with a drawing area the size of the real one's inside, and a 6 x 3 table
// (cells 163 x 176).
struct Editor {
    // Declared before the core, so the image is destroyed after the core that holds a pointer to
    // it.
    QImage area{982, 534, QImage::Format_RGB32};
    EditorCore core{QStringLiteral("/nowhere/")};
    int editorRuns = 0;

    explicit Editor(bool withTable = true) {
        core.attachDrawingArea(DrawTarget{&area, {}, {}});
        if (withTable)
            core.newTable(6, 3);
    }

    Cell& cell(int column, int row) { return core.timetable().cellAt(column, row); }
    ColorRef shown(int x, int y) const { return fromQRgb(area.pixel(x, y)); }
    // A pointer position inside the cell.
    static QPoint inside(int column, int row) { return {column * 163 + 40, row * 176 + 40}; }

    // An editor that gives the cell `format` and `text` and closes with `accept`.
    CellEditorFunction editor(bool accept, ColorRef back = Green, std::string text = "X") {
        return [this, accept, back, text] {
            ++editorRuns;
            CellEditState& state = core.cellEditState();
            // Set even when the edit will be cancelled, so that a cancelled run leaves an
            // uncommitted change behind for the tests to look for.
            state.working.backColor = back;
            if (accept) {
                // Storing takes the format from the committed set, so without this call the new
                // colour would never reach the cell. The text has no such second copy and is set
                // directly.
                state.commitCellEditState();
                state.text = text;
            }
            return accept;
        };
    }
    CommandResult press(QPoint at, const CellEditorFunction& open) {
        return leftButtonPressed(core, at, open);
    }
    CommandResult press(QPoint at) { return press(at, editor(true)); }
};

} // namespace

class CellCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { installFontSubstitutions(); }

    void hitTest_data() {
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QPoint>("cell"); // (-1, -1): none

        // Six columns of 163 pixels end at 978 and three rows of 176 at 528, so 977 and 527 are
        // the last positions that hit a cell.
        QTest::newRow("x 977: last column") << QPoint(977, 10) << QPoint(5, 0);
        QTest::newRow("x 978: right of the grid") << QPoint(978, 10) << QPoint(-1, -1);
        QTest::newRow("x 979: right of the grid") << QPoint(979, 10) << QPoint(-1, -1);
        QTest::newRow("x 163: second column on the border line") << QPoint(163, 10) << QPoint(1, 0);
        QTest::newRow("x 162") << QPoint(162, 10) << QPoint(0, 0);
        QTest::newRow("origin") << QPoint(0, 0) << QPoint(0, 0);
        QTest::newRow("y 527: last row") << QPoint(10, 527) << QPoint(0, 2);
        QTest::newRow("y 528: below the grid") << QPoint(10, 528) << QPoint(-1, -1);
        // Needs its own check, as integer division rounds towards zero and -1 / 163 would give
        // column 0.
        QTest::newRow("left border") << QPoint(-1, 10) << QPoint(-1, -1);
        QTest::newRow("top border") << QPoint(10, -1) << QPoint(-1, -1);
    }
    // Copy mode serves as the probe, because it records the cell that was hit in copySource
    // without opening an editor.
    void hitTest() {
        QFETCH(QPoint, position);
        QFETCH(QPoint, cell);
        Editor editor;
        editor.core.leftMouseMode = CopyCell;
        // Start from a value that no hit can produce, so that a miss is seen to leave it alone.
        editor.core.copySource = QPoint(-1, -1);
        const CommandResult result = editor.press(position);
        if (cell == QPoint(-1, -1)) {
            QVERIFY(!result.message);
            QCOMPARE(editor.core.copySource, QPoint(-1, -1));
        } else {
            QCOMPARE(result.message, QStringLiteral("Celda copiada ..."));
            QCOMPARE(editor.core.copySource, cell);
        }
    }

    void nothingBeforeATableExists() {
        Editor editor(false);
        // Red under the pointer would show up in capturedColor if the right press read the picture
        // without a table.
        editor.area.fill(Qt::red);
        for (LeftMouseMode mode : {EditCell, CopyCell, PasteCell}) {
            editor.core.leftMouseMode = mode;
            QVERIFY(!editor.press(QPoint(10, 10)).message);
        }
        QCOMPARE(editor.editorRuns, 0);
        QCOMPARE(rightButtonPressed(editor.core, QPoint(10, 10)), RightPressAction::Nothing);
        QCOMPARE(editor.core.capturedColor, Black);
    }

    void acceptedEditStoresAndRedraws() {
        Editor editor;
        editor.press(Editor::inside(2, 1));
        QCOMPARE(editor.editorRuns, 1);
        QCOMPARE(editor.cell(2, 1).format.backColor, Green);
        QCOMPARE(editor.cell(2, 1).text, std::string("X"));
        // (406, 326) lies near the bottom of cell (2, 1), well below its single line of text, so
        // it shows the background.
        QCOMPARE(editor.shown(2 * 163 + 80, 176 + 150), Green);
        QVERIFY(!editor.core.editorOpen);
    }

    void cancelledEditLeavesTableAndDrawing() {
        Editor editor;
        // A copy of the cells, not a reference, so that later changes to the table can be
        // detected.
        const std::vector<Cell> before = editor.core.timetable().cells();
        const QImage shown = editor.area.copy();
        editor.press(Editor::inside(2, 1), editor.editor(false));
        QCOMPARE(editor.editorRuns, 1);
        QVERIFY(editor.core.timetable().cells() == before);
        QCOMPARE(editor.area, shown);
        QVERIFY(!editor.core.editorOpen);
    }

    // Text taller than its cell is painted over by the row below, except in the cell just edited.
    void editedCellIsDrawnOnTop() {
        Editor editor;
        std::string tall;
        // Thirty words at size 20 wrap into more lines than a cell 176 pixels high can hold.
        for (int word = 0; word < 30; ++word)
            tall += "MM ";
        const auto tallRedText = [&editor, tall] {
            CellEditState& state = editor.core.cellEditState();
            state.working.textColor = Red;
            state.working.fontSize = 20;
            state.commitCellEditState();
            state.text = tall;
            return true;
        };
        // Covers y = 186 to 285, which is inside row 1 and clear of the line between the rows.
        const QRect cellBelow(10, 176 + 10, 140, 100);
        // Looks for the exact red, so an edge pixel blended with the background does not count.
        const auto redIn = [&editor](QRect r) {
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (editor.shown(x, y) == Red)
                        return true;
            return false;
        };

        editor.press(Editor::inside(0, 0), tallRedText);
        QVERIFY(redIn(cellBelow));

        // A plain redraw puts the cell below back over the text.
        editor.core.tableRenderer().clearTableBitmap();
        // renderTable paints into the bitmap, while redIn reads the drawing area; the showTable
        // that follows is needed to bring the result across.
        editor.core.tableRenderer().renderTable(editor.core.timetable());
        editor.core.showTable();
        QVERIFY(!redIn(cellBelow));
    }

    void leftPressesIgnoredWhileTheEditorIsOpenRightPressesNot() {
        Editor editor;
        int inner = 0;
        RightPressAction right = RightPressAction::Nothing;
        bool openMeanwhile = false;
        editor.press(Editor::inside(0, 0), [&] {
            openMeanwhile = editor.core.editorOpen;
            // Pressed from within the running editor function, as can happen while a dialog is
            // open. The inner function must not run, so the counter stays 0.
            editor.press(Editor::inside(1, 1), [&] { return ++inner, true; });
            right = rightButtonPressed(editor.core, QPoint(1, 1)); // the black outline
            return false;
        });
        QVERIFY(openMeanwhile);
        QCOMPARE(inner, 0);
        QCOMPARE(right, RightPressAction::ShowCapturedColorBox);
        QCOMPARE(editor.core.capturedColor, Black);
        QVERIFY(!editor.core.editorOpen);
        // Once the first editor has closed, even by cancelling, the same cell can be opened again.
        editor.press(Editor::inside(1, 1), [&] { return ++inner, false; });
        QCOMPARE(inner, 1);
    }

    void copyEditPaste() {
        Editor editor;
        editor.core.leftMouseMode = CopyCell;
        editor.press(Editor::inside(1, 1));
        QCOMPARE(editor.core.copySource, QPoint(1, 1));
        QCOMPARE(editor.editorRuns, 0);

        editor.core.leftMouseMode = EditCell;
        // The copy noted only the position (1, 1), so this later edit is what the paste must
        // deliver.
        editor.press(Editor::inside(1, 1), editor.editor(true, Red, "Recreo"));

        editor.core.leftMouseMode = PasteCell;
        QVERIFY(!editor.press(Editor::inside(4, 2)).message);
        QCOMPARE(editor.cell(4, 2).text, std::string("Recreo"));
        QVERIFY(editor.cell(4, 2).format == editor.cell(1, 1).format);
        QCOMPARE(editor.cell(4, 2).column, std::int16_t(4)); // the target keeps its place
        QCOMPARE(editor.shown(4 * 163 + 80, 2 * 176 + 150), Red);
    }

    // With no copy made, the source is cell (0, 0), not an invalid position.
    void pasteBeforeAnyCopyTakesTheTopLeftCell() {
        Editor editor;
        editor.cell(0, 0).text = "Lunes";
        editor.core.leftMouseMode = PasteCell;
        editor.press(Editor::inside(3, 2));
        QCOMPARE(editor.cell(3, 2).text, std::string("Lunes"));
    }

    void copySourceOutlivesNewTables() {
        Editor editor;
        editor.core.leftMouseMode = CopyCell;
        // (5, 2) exists in the 6 x 3 table but lies outside the 2 x 2 one created next.
        editor.press(Editor::inside(5, 2));
        editor.core.rightMouseMode = FavouriteColors;
        editor.core.newTable(2, 2);
        QCOMPARE(editor.core.copySource, QPoint(5, 2));
        QCOMPARE(editor.core.leftMouseMode, CopyCell);
        QCOMPARE(editor.core.rightMouseMode, FavouriteColors);

        // Its cell no longer exists: pasting does nothing.
        editor.core.leftMouseMode = PasteCell;
        const std::vector<Cell> before = editor.core.timetable().cells();
        const QImage shown = editor.area.copy();
        editor.press(QPoint(10, 10));
        QVERIFY(editor.core.timetable().cells() == before);
        QCOMPARE(editor.area, shown);
    }

    void acceptedEditOfACellReplacedMeanwhileDoesNothing() {
        Editor editor;
        // The editor opens for cell (5, 2), and the table shrinks to 2 x 2 before it is accepted.
        // There is no such cell to store into any more, so the text must not land in another one.
        editor.press(Editor::inside(5, 2), [&editor] {
            editor.core.newTable(2, 2);
            editor.core.cellEditState().text = "lost";
            return true;
        });
        QCOMPARE(editor.core.timetable().columnCount(), std::int16_t(2));
        for (const Cell& cell : editor.core.timetable().cells())
            QVERIFY(cell.text.empty());
        QVERIFY(!editor.core.editorOpen);
    }

    void captureTakesThePixelAsShown_data() {
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<int>("captured");

        // The image is 982 x 534, so this is its last pixel, beyond the grid, whose cells end at
        // 978 and 528.
        QTest::newRow("white margin") << QPoint(981, 533) << int(White);
        QTest::newRow("grid line") << QPoint(1, 100) << int(Red);
        QTest::newRow("edited background") << Editor::inside(1, 0) << int(Green);
        // A position off the image has no pixel to read and yields DefaultColor instead.
        QTest::newRow("border, no pixel") << QPoint(-1, 100) << int(DefaultColor);
    }
    void captureTakesThePixelAsShown() {
        QFETCH(QPoint, position);
        QFETCH(int, captured);
        Editor editor;
        // Set before newTable, which carries the line colour of the current table over to the new
        // one.
        editor.core.timetable().lineColor = Red;
        editor.core.newTable(6, 3);
        editor.press(Editor::inside(1, 0));
        for (RightMouseMode mode : {CaptureColor, FavouriteColors}) {
            // An arbitrary value that matches no expected colour, so both modes are seen to write
            // the result anew.
            editor.core.capturedColor = 12345;
            editor.core.rightMouseMode = mode;
            QCOMPARE(rightButtonPressed(editor.core, position),
                     RightPressAction::ShowCapturedColorBox);
            QCOMPARE(editor.core.capturedColor, ColorRef(captured));
        }
    }
};

QTEST_MAIN(CellCommandsTest)
#include "tst_editor_cellcommands.moc"
