/*
 * Draws timetables into an off-screen bitmap and checks the result pixel by pixel: grid lines,
 * cell fills, text that overflows, and the copy onto a drawing area. A timetable is filled in, the
 * renderer paints it through a drawing surface that takes its fonts from a cache, and the bitmap
 * is read back through small region helpers. The renderer and the table outlive a single test, so
 * a new bitmap is requested before each run and the tests set up the table again before they draw.
 */
#include "document/cell.h"
#include "document/timetable.h"
#include "document/windows1252.h"
#include "draw/celltextlayout.h"
#include "draw/colorconv.h"
#include "draw/drawsurface.h"
#include "draw/fontcache.h"
#include "draw/fontsetup.h"
#include "draw/tablerenderer.h"

#include <QtTest>

using namespace quelvara;

namespace {

using Spans = QList<QPoint>; // inclusive [x, y] ranges of pixels

constexpr ColorRef Red = rgb(255, 0, 0);
constexpr ColorRef Blue = rgb(0, 0, 255);

// Cell text is a byte string in Windows-1252, so the UTF-16 literal is converted first; each
// accented letter becomes one byte.
const std::string LongText = encodeWindows1252(
    u"Lunes Martes Miércoles Jueves Viernes Sábado Domingo Lunes Martes Miércoles Jueves");

// Both ends belong to the range: {326, 327} matches two pixels, and a line one pixel wide is
// written {978, 978}.
bool inSpans(const Spans& spans, int v) {
    return std::any_of(spans.begin(), spans.end(),
                       [v](QPoint s) { return v >= s.x() && v <= s.y(); });
}

} // namespace

class TableRendererTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void gridLines_data();
    void gridLines();
    void cellFillAndLineColour();
    void storedRectanglesAndComputedGrid();
    void overflowingText();
    void unknownAlignmentDrawsNoText_data();
    void unknownAlignmentDrawsNoText();
    void drawCellAloneTargetsTheBitmap();
    void showTableCopiesOntoTheDrawingArea();
    void redrawsShareFonts();

private:
    ColorRef at(int x, int y) const { return fromQRgb(renderer.tableBitmap().pixel(x, y)); }
    bool regionIs(const QRect& area, ColorRef color) const;
    // One differing pixel is enough, and a pixel of a grid line counts as much as one of a letter.
    bool hasInk(const QRect& area, ColorRef background) const {
        return !regionIs(area, background);
    }
    void newTable(int columns, int rows, ColorRef line = Black, int thickness = 1);

    // The order of these declarations matters: members are constructed from top to bottom, and the
    // surface is built on the cache, the renderer on the surface.
    FontCache fonts{96};
    DrawSurface surface{fonts};
    TableRenderer renderer{surface};
    Timetable table;
};

void TableRendererTest::initTestCase() {
    installFontSubstitutions();
}

// Qt Test calls this before each test function and again for each data row, so no row draws on the
// bitmap of the one before.
void TableRendererTest::init() {
    renderer.newTableBitmap();
}

// QRect's right() and bottom() are the last column and row inside the area, hence the <= in both
// loops. An empty area counts as matching.
bool TableRendererTest::regionIs(const QRect& area, ColorRef color) const {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (at(x, y) != color)
                return false;
        }
    }
    return true;
}

// The way "Nuevo" makes a table: a white bitmap, then the outlines in filling order.
void TableRendererTest::newTable(int columns, int rows, ColorRef line, int thickness) {
    renderer.clearTableBitmap();
    table.createTimetable(columns, rows, line, thickness);
    renderer.drawEmptyGrid(table);
}

void TableRendererTest::gridLines_data() {
    QTest::addColumn<int>("thickness");
    QTest::addColumn<bool>("render");
    QTest::addColumn<Spans>("across"); // black columns on row y = 100
    QTest::addColumn<Spans>("down");   // black rows on column x = 100

    // 3 x 2 cells of 326 x 265 from (1, 1) to (979, 531): inner lines are two pixels (the
    // left cell's last column and the right cell's first), outer lines one.
    const Spans thinAcross{{1, 1}, {326, 327}, {652, 653}, {978, 978}};
    const Spans thinDown{{1, 1}, {265, 266}, {530, 530}};
    // Width 10 covers b - 5 ... b + 4 around each border line, outside the grid too.
    const Spans thickAcross{{0, 5}, {321, 331}, {647, 657}, {973, 982}};
    // The lines at y = 265 and 266 cover 260 to 269 and 261 to 270, which join into 260 to 270.
    // The top line at 1 would begin at -4 and is cut off at 0.
    const Spans thickDown{{0, 5}, {260, 270}, {525, 534}};
    for (bool render : {false, true}) {
        const char* how = render ? "rendered" : "empty grid";
        QTest::addRow("thickness 1, %s", how) << 1 << render << thinAcross << thinDown;
        QTest::addRow("thickness 10, %s", how) << 10 << render << thickAcross << thickDown;
    }
}

// Row 100 lies inside the first table row (1 to 265) and column 100 inside the first table column,
// so each scan crosses only the lines at right angles to it.
void TableRendererTest::gridLines() {
    QFETCH(int, thickness);
    QFETCH(bool, render);
    QFETCH(Spans, across);
    QFETCH(Spans, down);

    newTable(3, 2, Black, thickness);
    // Wipes the lines left by drawEmptyGrid, so that the ones compared come from renderTable
    // alone.
    if (render) {
        renderer.clearTableBitmap();
        renderer.renderTable(table);
    }
    for (int x = 0; x < TableBitmapWidth; ++x)
        QCOMPARE(at(x, 100), inSpans(across, x) ? Black : White);
    for (int y = 0; y < TableBitmapHeight; ++y)
        QCOMPARE(at(100, y), inSpans(down, y) ? Black : White);
}

void TableRendererTest::cellFillAndLineColour() {
    newTable(3, 2, Blue, 1);
    table.cellAt(1, 0).format.backColor = Red;
    renderer.renderTable(table);

    // Column 1 runs from 1 + 326 = 327 to 652 and row 0 from 1 to 265; the fill begins one pixel
    // inside the outline on each side.
    QVERIFY(regionIs(QRect(QPoint(328, 2), QPoint(651, 264)), Red));
    QVERIFY(regionIs(QRect(QPoint(327, 1), QPoint(652, 1)), Blue));
    QVERIFY(regionIs(QRect(QPoint(327, 1), QPoint(327, 265)), Blue));
    QVERIFY(regionIs(QRect(QPoint(2, 2), QPoint(325, 264)), White));
    QVERIFY(regionIs(QRect(QPoint(328, 267), QPoint(651, 529)), White));
}

// A table read from a file keeps its records' rectangles; the grid and the text's offset and
// width still follow the counts.
void TableRendererTest::storedRectanglesAndComputedGrid() {
    renderer.clearTableBitmap();
    table.resetEmpty(2, 1, Black, 1);
    Cell& cell = table.cellAt(0, 0);
    cell.left = 100;
    cell.top = 100;
    cell.right = 200;
    cell.bottom = 150;
    cell.format.backColor = Red;
    cell.format.textColor = Blue;
    cell.format.fontName = "Arial";
    cell.format.fontSize = 10;
    cell.alignment = AlignLeft;
    cell.text = "Hola mundo";
    renderer.renderTable(table);

    // The stored right and bottom are exclusive: with right = 200 the last outline column is 199
    // and the last filled one 198.
    QVERIFY(regionIs(QRect(QPoint(101, 101), QPoint(198, 148)), Red));
    QVERIFY(regionIs(QRect(QPoint(100, 100), QPoint(199, 100)), Black));
    QVERIFY(regionIs(QRect(QPoint(1, 1), QPoint(1, 530)), Black));     // grid, left
    QVERIFY(regionIs(QRect(QPoint(490, 1), QPoint(491, 530)), Black)); // grid, middle
    // Still within the computed first cell, but outside the stored rectangle, so the red fill must
    // not reach it.
    QVERIFY(regionIs(QRect(QPoint(2, 2), QPoint(99, 529)), White));

    // The text starts cellHeight / 8 = 66 pixels below the stored top, past its bottom.
    QImage expected = DrawSurface::newBitmap(TableBitmapWidth, TableBitmapHeight);
    // Pointing the shared surface at a second bitmap leaves the renderer's picture as it was; the
    // same text drawn there serves as the reference.
    surface.attachTarget(expected);
    surface.clearTarget(White);
    drawCellText(surface, "Hola mundo", AlignLeft, 100, 166, surface.requestFont("Arial", 10, 0),
                 Blue, 490);
    // Begins under the stored box, whose last row is 149, and ends before the middle line at 490,
    // so the reference needs neither box nor grid.
    const QRect below(QPoint(2, 151), QPoint(489, 529));
    QVERIFY(hasInk(below, White));
    QCOMPARE(renderer.tableBitmap().copy(below), expected.copy(below));
}

void TableRendererTest::overflowingText() {
    // Rows of 25 pixels: the text takes several lines.
    newTable(3, 21);
    // 530 / 21 gives rows 25 pixels high: row 0 covers y = 1 to 25, row 1 covers 26 to 50, and row
    // 20 ends at 525.
    table.cellAt(0, 0).text = LongText;
    table.cellAt(0, 20).text = LongText;
    renderer.clearTableBitmap();
    renderer.renderTable(table);

    QVERIFY(hasInk(QRect(QPoint(2, 2), QPoint(325, 25)), White));
    // Covered by the row below in the upper row ...
    QVERIFY(regionIs(QRect(QPoint(2, 27), QPoint(325, 49)), White));
    // ... and left visible below the last one.
    QVERIFY(hasInk(QRect(QPoint(0, 527), QPoint(326, 535)), White));
}

void TableRendererTest::unknownAlignmentDrawsNoText_data() {
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("text");

    QTest::newRow("131") << 131 << true;
    QTest::newRow("134") << 134 << true;
    // 130 and 135 are the direct neighbours of the two values above that do draw text.
    QTest::newRow("130") << 130 << false;
    QTest::newRow("135") << 135 << false;
    QTest::newRow("0") << 0 << false;
    QTest::newRow("-1") << -1 << false;
}

void TableRendererTest::unknownAlignmentDrawsNoText() {
    QFETCH(int, alignment);
    QFETCH(bool, text);

    newTable(3, 2);
    Cell& cell = table.cellAt(1, 1);
    cell.text = "Hola mundo";
    cell.alignment = static_cast<std::int16_t>(alignment);
    cell.format.backColor = Red;
    renderer.renderTable(table);

    const QRect inside(QPoint(328, 267), QPoint(651, 529));
    // The red fill makes a text pixel show up as a departure from the solid colour.
    QCOMPARE(!regionIs(inside, Red), text);
    // Column 327 is the left outline of cell (1, 1), which is drawn whether or not the alignment
    // is known.
    QCOMPARE(at(327, 300), Black);
}

void TableRendererTest::drawCellAloneTargetsTheBitmap() {
    newTable(3, 2);
    renderer.renderTable(table);
    QImage area(982, 534, QImage::Format_RGB32);
    area.fill(Qt::green);
    renderer.showTable(DrawTarget{&area, {}, {}});
    const QImage shown = area.copy();

    table.cellAt(2, 1).format.backColor = Red;
    renderer.drawCell(table, table.cellAt(2, 1));
    QCOMPARE(at(800, 400), Red);
    QCOMPARE(at(978, 400), Black);
    // drawCell changed the bitmap only; the drawing area keeps its old picture until showTable
    // copies again.
    QCOMPARE(area, shown);
}

void TableRendererTest::showTableCopiesOntoTheDrawingArea() {
    newTable(3, 2);
    table.cellAt(0, 0).format.backColor = Red;
    renderer.renderTable(table);
    QImage area(982, 534, QImage::Format_RGB32);
    // Green appears nowhere in the table, so a pixel that the copy missed would fail the
    // comparison below.
    area.fill(Qt::green);
    int changes = 0;
    renderer.showTable(DrawTarget{&area, [&changes] { ++changes; }, {}});

    QCOMPARE(area, renderer.tableBitmap().copy(0, 0, 982, 534));
    QVERIFY(changes > 0);
}

void TableRendererTest::redrawsShareFonts() {
    // A cache of its own keeps fonts requested by other tests out of the count.
    FontCache own(96);
    DrawSurface ownSurface(own);
    TableRenderer ownRenderer(ownSurface);
    ownRenderer.newTableBitmap();
    table.createTimetable(6, 4, Black, 1);
    // Three distinct requests over 24 cells.
    for (int i = 0; i < 24; ++i) {
        // Fills the table row by row: i = 7 gives column 1, row 1, and as 7 % 3 is 1 that cell
        // uses Arial.
        Cell& cell = table.cellAt(i % 6, i / 6);
        cell.text = "Hola";
        if (i % 3 == 1)
            cell.format.fontName = "Arial";
        if (i % 3 == 2)
            cell.format.bold = 1;
    }
    for (int i = 0; i < 100; ++i) {
        ownRenderer.clearTableBitmap();
        ownRenderer.renderTable(table);
    }
    // 100 redraws of 24 cells ask for a font 2400 times or more, yet equal requests must share one
    // entry.
    QCOMPARE(own.size(), std::size_t(3));
}

QTEST_MAIN(TableRendererTest)
#include "tst_draw_tablerenderer.moc"
