/*
 * Checks the in-memory timetable: how a grid is laid out, what a new or reset cell holds, which
 * positions exist, and how cell content is copied, cut and summed up as a style mask. Most tests
 * build a grid with createTimetable and read it back through cellAt or cells, which follow
 * row-major order. Expected positions come from a drawing area of 980 by 530 that starts at (1, 1)
 * and is split by integer division. Functions with a `_data` partner run once for each row that
 * the partner adds.
 */
#include "document/cell.h"
#include "document/timetable.h"

#include <QtTest>

using namespace quelvara;

class TimetableTest : public QObject {
    Q_OBJECT

private slots:
    void geometry_data();
    void geometry();
    void newCellValues();
    void callbackSeesFilledCellsInRowOrder();
    void createReplacesGrid();
    void resetEmptyIsAllZero();
    void contains_data();
    void contains();
    void styleMask_data();
    void styleMask();
    void copyCellContentKeepsPlace();
    void cut_data();
    void cut();
};

void TimetableTest::geometry_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QRect>("last"); // left, top and right/bottom edges of the last cell

    // The two-point constructor keeps both corners exactly as given; with a width and height,
    // QRect would report right and bottom one lower.
    auto edges = [](int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r, b)); };
    QTest::newRow("1x1") << 1 << 1 << 980 << 530 << edges(1, 1, 981, 531);
    // 980 / 53 = 18 and 530 / 21 = 25, so the last cell runs from 52 * 18 + 1 = 937 to 53 * 18 + 1
    // = 955 across, and from 501 to 526 down.
    QTest::newRow("53x21") << 53 << 21 << 18 << 25 << edges(937, 501, 955, 526);
    QTest::newRow("7 columns fill the width") << 7 << 1 << 140 << 530 << edges(841, 1, 981, 531);
    // 980 / 6 = 163 and 530 / 8 = 66. The 2 units left over each way are not shared out, so the
    // grid ends at 979 and 529 instead of 981 and 531.
    QTest::newRow("6x8 leaves a remainder") << 6 << 8 << 163 << 66 << edges(816, 463, 979, 529);
}

void TimetableTest::geometry() {
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QRect, last);

    Timetable table;
    table.createTimetable(columns, rows, Black, 1);
    QCOMPARE(table.cellWidth(), width);
    QCOMPARE(table.cellHeight(), height);
    QCOMPARE(table.cells().size(), std::size_t(columns * rows));

    const Cell& cell = table.cellAt(columns - 1, rows - 1);
    QCOMPARE(QRect(QPoint(cell.left, cell.top), QPoint(cell.right, cell.bottom)), last);

    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const Cell& here = table.cellAt(c, r);
            QCOMPARE(here.column, c);
            QCOMPARE(here.row, r);
            if (c > 0) {
                // Neighbours share an edge: one cell's right is the next one's left, with no gap
                // or overlap.
                QCOMPARE(here.left, table.cellAt(c - 1, r).right);
            }
            if (r > 0) {
                QCOMPARE(here.top, table.cellAt(c, r - 1).bottom);
            }
        }
    }
}

void TimetableTest::newCellValues() {
    Timetable table;
    table.createTimetable(4, 3, rgb(0x12, 0x34, 0x56), 7);
    QCOMPARE(table.columnCount(), 4);
    QCOMPARE(table.rowCount(), 3);
    QCOMPARE(table.lineColor, rgb(0x12, 0x34, 0x56));
    QCOMPARE(table.lineThickness, 7);

    // Fields not set below keep their defaults, so the comparison also requires a new cell to have
    // no text and no style flags.
    Cell expected;
    // 980 / 4 = 245 and 530 / 3 = 176, so cell (2, 1) spans 491 to 736 across and 177 to 353 down.
    expected.left = 2 * 245 + 1;
    expected.top = 176 + 1;
    expected.right = 3 * 245 + 1;
    expected.bottom = 2 * 176 + 1;
    expected.column = 2;
    expected.row = 1;
    expected.format.backColor = White;
    expected.format.textColor = Black;
    expected.format.fontName = "Times New Roman";
    expected.format.fontSize = 10;
    expected.alignment = AlignLeft;
    expected.tableColumns = 4;
    expected.tableRows = 3;
    expected.tableLineThickness = 7;
    expected.tableLineColor = rgb(0x12, 0x34, 0x56);
    QVERIFY(table.cellAt(2, 1) == expected);
}

void TimetableTest::callbackSeesFilledCellsInRowOrder() {
    Timetable table;
    std::vector<Cell> seen;
    table.createTimetable(3, 2, Black, 2, [&](const Cell& cell) { seen.push_back(cell); });
    // Same cells, same order as the row-major grid, and already complete when reported.
    QVERIFY(seen == table.cells());
    // Columns run fastest: in this 3 x 2 grid the second cell reported is (1, 0) and the last is
    // (2, 1).
    QCOMPARE(seen.back().column, 2);
    QCOMPARE(seen.back().row, 1);
    QCOMPARE(seen[1].column, 1);
    QCOMPARE(seen[1].row, 0);
}

void TimetableTest::createReplacesGrid() {
    Timetable table;
    table.createTimetable(53, 21, Black, 1);
    table.cellAt(0, 0).text = "Lunes";
    table.cellAt(0, 0).format.backColor = rgb(1, 2, 3);

    table.createTimetable(2, 2, Black, 1);
    // 53 * 21 = 1113 cells shrink to 4, and cell (0, 0) must not carry over the text or colour it
    // had in the old grid.
    QCOMPARE(table.cells().size(), std::size_t(4));
    QVERIFY(table.cellAt(0, 0).text.empty());
    QCOMPARE(table.cellAt(0, 0).format.backColor, White);
    // Two columns of 490 end at 2 * 490 + 1 = 981, so the edges are worked out again for the new
    // size.
    QCOMPARE(table.cellAt(1, 1).right, 981);
}

void TimetableTest::resetEmptyIsAllZero() {
    Timetable table;
    table.createTimetable(3, 3, Black, 1);
    table.resetEmpty(5, 4, rgb(9, 9, 9), 3);
    QCOMPARE(table.columnCount(), 5);
    QCOMPARE(table.rowCount(), 4);
    QCOMPARE(table.cellWidth(), 196);
    QCOMPARE(table.cellHeight(), 132);
    QCOMPARE(table.lineColor, rgb(9, 9, 9));
    QCOMPARE(table.lineThickness, 3);
    // Only the table itself gets its size and line values. The 5 * 4 = 20 cells stay default ones,
    // without rectangle, place or font, unlike those of createTimetable.
    QVERIFY(table.cells() == std::vector<Cell>(20));
}

void TimetableTest::contains_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("inside");

    QTest::newRow("origin") << 0 << 0 << true;
    QTest::newRow("last") << 6 << 2 << true;
    QTest::newRow("column past end") << 7 << 0 << false;
    QTest::newRow("row past end") << 0 << 3 << false;
    QTest::newRow("negative column") << -1 << 0 << false;
    QTest::newRow("negative row") << 0 << -1 << false;
}

void TimetableTest::contains() {
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(bool, inside);

    Timetable table;
    // A table that was never created has no cells, so even the origin lies outside.
    QVERIFY(!table.contains(0, 0));
    table.createTimetable(7, 3, Black, 1);
    QCOMPARE(table.contains(column, row), inside);
}

void TimetableTest::styleMask_data() {
    QTest::addColumn<QList<int>>("flags"); // bold, italic, underline, strikeOut, leading
    QTest::addColumn<int>("mask");

    // The flags weigh 1, 2, 4, 8 and 16 in the order of the column, so underline with leading
    // gives 4 + 16 = 20.
    QTest::newRow("none") << QList<int>{0, 0, 0, 0, 0} << 0;
    QTest::newRow("all") << QList<int>{1, 1, 1, 1, 1} << 31;
    QTest::newRow("italic") << QList<int>{0, 1, 0, 0, 0} << 2;
    QTest::newRow("underline and leading") << QList<int>{0, 0, 1, 0, 1} << 20;
    QTest::newRow("strikeOut") << QList<int>{0, 0, 0, 1, 0} << 8;
    QTest::newRow("2 and -1 are off") << QList<int>{2, -1, 2, -1, 2} << 0;
    // Only a value of exactly 1 counts. Bold and strikeOut give 1 + 8 = 9, while 0x101 is off
    // although its low byte is 1.
    QTest::newRow("mixed") << QList<int>{1, 2, -1, 1, 0x101} << 9;
}

void TimetableTest::styleMask() {
    QFETCH(QList<int>, flags);
    QFETCH(int, mask);

    Cell cell;
    cell.format.bold = flags[0];
    cell.format.italic = flags[1];
    cell.format.underline = flags[2];
    cell.format.strikeOut = flags[3];
    cell.format.leading = flags[4];
    // Qualified because the test function of the same name hides the free function inside this
    // class.
    QCOMPARE(quelvara::styleMask(cell), mask);
}

void TimetableTest::copyCellContentKeepsPlace() {
    Timetable table;
    table.createTimetable(3, 2, rgb(5, 6, 7), 4);
    Cell& source = table.cellAt(0, 0);
    source.format.backColor = rgb(10, 20, 30);
    source.format.textColor = rgb(40, 50, 60);
    source.format.fontName = "Arial";
    source.format.fontSize = 24;
    source.format.bold = 1;
    // Flags other than 0 and 1 must be copied as they are, not normalised.
    source.format.italic = 2;
    source.format.underline = 1;
    source.format.strikeOut = -1;
    source.format.leading = 1;
    source.text = "Matem\xE1ticas";
    source.alignment = AlignJustified;
    // Both cells come from one table, so without this odd value a wrongly copied column count
    // would go unnoticed.
    source.tableColumns = 99; // table copies are never pasted

    Cell& target = table.cellAt(2, 1);
    // Built before the copy, since `target` refers to the live cell. It takes the source's text,
    // format and alignment, then gets back the target's rectangle, place and table values.
    Cell expected = source;
    expected.left = target.left;
    expected.top = target.top;
    expected.right = target.right;
    expected.bottom = target.bottom;
    expected.column = target.column;
    expected.row = target.row;
    expected.tableColumns = target.tableColumns;
    expected.tableRows = target.tableRows;
    expected.tableLineThickness = target.tableLineThickness;
    expected.tableLineColor = target.tableLineColor;

    copyCellContent(source, target);
    QVERIFY(target == expected);
}

void TimetableTest::cut_data() {
    QTest::addColumn<bool>("isFontName");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("stored");

    const QByteArray font120(120, 'f');
    const QByteArray text300(300, 't');
    // The limits are 99 and 273 bytes; each is tried with a longer value, which is cut, and with
    // one of exactly that length, which stays whole.
    QTest::newRow("font 120 keeps 99") << true << font120 << font120.left(99);
    QTest::newRow("font 99 kept whole") << true << font120.left(99) << font120.left(99);
    QTest::newRow("text 300 keeps 273") << false << text300 << text300.left(273);
    QTest::newRow("text 273 kept whole") << false << text300.left(273) << text300.left(273);
    // The explicit length keeps the embedded zero in the input; the cut must drop it and
    // everything after it.
    QTest::newRow("font ends at zero") << true << QByteArray("Ari\0al", 6) << QByteArray("Ari");
    QTest::newRow("text ends at zero") << false << QByteArray("a\0b", 3) << QByteArray("a");
    // The literal is split because `a` is a hex digit and would otherwise be read as part of the
    // \xF1 escape.
    QTest::newRow("line break and high bytes kept") << false
                                                    << QByteArray("\xF1"
                                                                  "a\r\n\x80")
                                                    << QByteArray("\xF1"
                                                                  "a\r\n\x80");
}

void TimetableTest::cut() {
    QFETCH(bool, isFontName);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, stored);

    const std::string in = value.toStdString();
    const std::string out = isFontName ? cutFontName(in) : cutCellText(in);
    QCOMPARE(QByteArray::fromStdString(out), stored);
}

QTEST_GUILESS_MAIN(TimetableTest)
#include "tst_document_timetable.moc"
