/*
 * Checks the state behind the cell editor dialog, which holds two sets of formatting: a working
 * set that is changed freely and a committed set that is the one stored in the cell. Loading a
 * cell fills both, committing copies working to committed, and storing writes the committed set
 * with the text and alignment back to the cell. Changes that are not committed therefore never
 * reach the table. No window or picture is involved.
 */
#include "document/timetable.h"
#include "editor/celleditstate.h"
#include "support.h"

#include <QtTest>

using namespace quelvara;

using testsupport::formattedCell;

class CellEditStateTest : public QObject {
    Q_OBJECT

private slots:
    void startValues();
    void loadFillsBothSets();
    void loadAlignment_data();
    void loadAlignment();
    void acceptedEditStoresCommitted();
    void storeIgnoresUncommittedWork();
    void swatchThenCancel();
};

void CellEditStateTest::startValues() {
    const CellEditState state;
    QCOMPARE(state.committedBackColor(), White);
    const CellFormat expected{White, Black, "Times New Roman", 10, 0, 0, 0, 0, 0};
    QVERIFY(state.working == expected);
    QVERIFY(state.committed == expected);
    QVERIFY(state.text.empty());
    QCOMPARE(state.alignment, AlignLeft);
}

void CellEditStateTest::loadFillsBothSets() {
    CellEditState state;
    // Leftovers from an earlier edit, which loading must replace in both sets.
    state.working.fontName = "Courier New";
    state.text = "previous";
    state.loadCellEditState(formattedCell());

    const CellFormat expected{
        rgb(0x10, 0x20, 0x30), rgb(0x40, 0x50, 0x60), "Arial", 18, 1, 2, -1, 1, 1};
    QVERIFY(state.working == expected);
    QVERIFY(state.committed == expected);
    QCOMPARE(state.text, std::string("Recreo"));
    QCOMPARE(state.alignment, AlignCenter);
}

void CellEditStateTest::loadAlignment_data() {
    QTest::addColumn<int>("previous");
    QTest::addColumn<int>("inCell");
    QTest::addColumn<int>("loaded");

    // An unknown alignment in the cell is ignored and the one from the previous edit stays, so the
    // result depends on what was loaded before.
    QTest::newRow("0 keeps previous") << int(AlignRight) << 0 << int(AlignRight);
    QTest::newRow("130 keeps previous") << int(AlignJustified) << 130 << int(AlignJustified);
    QTest::newRow("135 keeps previous") << int(AlignCenter) << 135 << int(AlignCenter);
    QTest::newRow("-1 keeps previous") << int(AlignLeft) << -1 << int(AlignLeft);
    QTest::newRow("left taken") << int(AlignRight) << int(AlignLeft) << int(AlignLeft);
    QTest::newRow("justified taken")
        << int(AlignLeft) << int(AlignJustified) << int(AlignJustified);
}

void CellEditStateTest::loadAlignment() {
    QFETCH(int, previous);
    QFETCH(int, inCell);
    QFETCH(int, loaded);

    CellEditState state;
    // Set before loading, since the value already in the state is what an unknown alignment falls
    // back to.
    state.alignment = std::int16_t(previous);
    Cell cell = formattedCell();
    cell.alignment = std::int16_t(inCell);
    state.loadCellEditState(cell);
    QCOMPARE(int(state.alignment), loaded);
}

void CellEditStateTest::acceptedEditStoresCommitted() {
    CellEditState state;
    Cell cell = formattedCell();
    // Kept to build the expected cell from, so that a field changed by mistake makes the
    // comparison fail.
    const Cell original = cell;
    state.loadCellEditState(cell);

    // Longer than a cell holds: storing cuts the 120 characters to 99, and likewise the 300
    // characters of text to 273.
    state.working.fontName = std::string(120, 'n');
    state.working.bold = 0;
    state.working.textColor = rgb(9, 8, 7);
    state.text = std::string(300, 'x');
    state.alignment = AlignRight;
    // Only the format needs committing; text and alignment are stored as they stand.
    state.commitCellEditState();
    QVERIFY(state.committed == state.working);
    state.storeCellEditState(cell);

    Cell expected = original;
    expected.format.fontName = std::string(99, 'n');
    expected.format.bold = 0;
    expected.format.textColor = rgb(9, 8, 7);
    expected.text = std::string(273, 'x');
    expected.alignment = AlignRight;
    QVERIFY(cell == expected); // rectangle, position and table copies untouched
}

void CellEditStateTest::storeIgnoresUncommittedWork() {
    CellEditState state;
    Cell cell = formattedCell();
    const Cell original = cell;
    state.loadCellEditState(cell);

    state.working.fontSize = 40;
    state.working.backColor = rgb(1, 1, 1);
    state.working.fontName = "Courier New";
    // The committed set still equals the loaded cell, so storing writes back the same values and
    // drops size, colour and font name.
    state.storeCellEditState(cell);
    QVERIFY(cell == original);
}

void CellEditStateTest::swatchThenCancel() {
    CellEditState state;
    Cell cell = formattedCell();
    const Cell original = cell;
    state.loadCellEditState(cell);

    // A swatch click writes the captured colour straight into the committed set; the other
    // working changes stay uncommitted when the dialog is cancelled.
    const ColorRef captured = rgb(0xAB, 0xCD, 0xEF);
    // Written to both sets, so this colour counts as committed at once, while the size and italic
    // below stay in the working set alone.
    state.committed.backColor = captured;
    state.working.backColor = captured;
    state.working.fontSize = 40;
    state.working.italic = 1;

    QVERIFY(cell == original); // nothing is stored on "Cancelar"
    QCOMPARE(state.committedBackColor(), captured);
    // Still the 18 that was loaded: the working size of 40 was never committed.
    QCOMPARE(state.committed.fontSize, std::int16_t(18));

    // The next load starts from that cell again.
    state.loadCellEditState(cell);
    QCOMPARE(state.committedBackColor(), original.format.backColor);
    QCOMPARE(state.working.fontSize, std::int16_t(18));
}

// Only plain data is tested, so an application object without a graphical interface is enough.
QTEST_GUILESS_MAIN(CellEditStateTest)
#include "tst_editor_celleditstate.moc"
