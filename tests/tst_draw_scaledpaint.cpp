#include "document/cell.h"
#include "document/timetable.h"
#include "document/windows1252.h"
#include "draw/colorconv.h"
#include "draw/croppedexport.h"
#include "draw/drawsurface.h"
#include "draw/fontcache.h"
#include "draw/fontsetup.h"
#include "draw/tablerenderer.h"

#include <QPainter>
#include <QtTest>

using namespace quelvara;

namespace {

const std::string Words = encodeWindows1252(
    u"Lunes Martes Miércoles Jueves Viernes Sábado Domingo matemáticas historia inglés");

// What the renderer's record paints at `scale`, `source` at the image's origin.
QImage replay(const TableRenderer& renderer, const QRect& source, double scale) {
    const QSize size(int(std::ceil(source.width() * scale)),
                     int(std::ceil(source.height() * scale)));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::magenta); // anything left unpainted shows
    QPainter painter(&image);
    renderer.paintBitmapContent(painter, source, scale);
    return image;
}

// The bounding rectangle of the blue text's pixels (anti-aliased edges included); lines are
// black and the background white.
QRect inkOf(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qBlue(line[x]) > qRed(line[x]) + 24)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace

class ScaledPaintTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void oneToOneReplayIsTheBitmap_data();
    void oneToOneReplayIsTheBitmap();
    void gridAtTwiceTheCoordinates_data();
    void gridAtTwiceTheCoordinates();
    void textStaysInItsCells_data();
    void textStaysInItsCells();
    void sourceLandsAtTheOrigin();

private:
    void fillCells(int styles);

    FontCache fonts{96};
    DrawSurface surface{fonts};
    TableRenderer renderer{surface};
    Timetable table;
};

void ScaledPaintTest::initTestCase() {
    installFontSubstitutions();
}

void ScaledPaintTest::init() {
    renderer.newTableBitmap();
}

// Every alignment, text running out of cells on both sides and below, with `styles` on all.
void ScaledPaintTest::fillCells(int styles) {
    for (int index = 0; index < table.columnCount() * table.rowCount(); ++index) {
        Cell& cell = table.cellAt(index % table.columnCount(), index / table.columnCount());
        cell.text = Words.substr(std::size_t(index * 7) % 40);
        cell.alignment = std::int16_t(AlignLeft + index % 4);
        cell.format.fontSize = std::int16_t(8 + index % 9);
        cell.format.textColor = rgb(0, 0, std::uint8_t(40 + index));
        cell.format.backColor = index % 3 ? White : rgb(255, 255, std::uint8_t(200 + index));
        cell.format.bold = styles & 1;
        cell.format.italic = (styles & 2) ? 1 : 0;
        cell.format.underline = (styles & 4) ? 1 : 0;
        cell.format.strikeOut = (styles & 8) ? 1 : 0;
    }
}

void ScaledPaintTest::oneToOneReplayIsTheBitmap_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("thickness");
    QTest::addColumn<int>("styles");
    QTest::addColumn<bool>("exported"); // rendered once more over it, as the export does
    QTest::newRow("plain") << 5 << 4 << 1 << 0 << false;
    QTest::newRow("bold italic, thick lines") << 3 << 2 << 10 << 3 << false;
    QTest::newRow("underline and strike-out") << 7 << 5 << 2 << 12 << false;
    QTest::newRow("after an export") << 4 << 3 << 1 << 2 << true;
    QTest::newRow("many cells after an export") << 53 << 21 << 1 << 0 << true;
}

// The record must hold the real sequence: an edited cell drawn once more, an export rendered
// over what was there (text that ran into margins is then drawn twice).
void ScaledPaintTest::oneToOneReplayIsTheBitmap() {
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, thickness);
    QFETCH(int, styles);
    QFETCH(bool, exported);
    table.createTimetable(columns, rows, rgb(200, 0, 0), thickness);
    fillCells(styles);
    renderer.clearTableBitmap();
    renderer.renderTable(table);
    Cell& edited = table.cellAt(columns - 1, 0);
    edited.text = Words;
    edited.alignment = AlignRight;
    renderer.drawCell(table, edited);
    if (exported) {
        QRect crop;
        QVERIFY(renderForExport(renderer, table, crop).ok());
        QCOMPARE(crop, QRect(0, 0, edited.right + 2, table.cells().back().bottom + 2));
    }
    const QImage before = renderer.tableBitmap().copy();
    const QImage replayed = replay(renderer, renderer.tableBitmap().rect(), 1);
    QCOMPARE(renderer.tableBitmap(), before); // painting never touches the bitmap
    QCOMPARE(replayed, before);
}

void ScaledPaintTest::gridAtTwiceTheCoordinates_data() {
    QTest::addColumn<int>("thickness");
    QTest::addColumn<double>("scale");
    QTest::newRow("thin, 2x") << 1 << 2.0;
    QTest::newRow("thick, 2x") << 10 << 2.0;
    QTest::newRow("thin, 3x") << 1 << 3.0;
}

// Without text the k-times picture is the 1x bitmap with every pixel made k x k: lines and
// fills land exactly on k times their 1x coordinates.
void ScaledPaintTest::gridAtTwiceTheCoordinates() {
    QFETCH(int, thickness);
    QFETCH(double, scale);
    table.createTimetable(6, 5, rgb(0, 90, 0), thickness);
    table.cellAt(2, 1).format.backColor = rgb(250, 200, 0);
    renderer.clearTableBitmap();
    renderer.renderTable(table);
    const QImage& bitmap = renderer.tableBitmap();
    const int k = int(scale);
    const QImage scaled = replay(renderer, bitmap.rect(), scale);
    QCOMPARE(scaled,
             bitmap.scaled(bitmap.size() * k, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

void ScaledPaintTest::textStaysInItsCells_data() {
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("points");
    QTest::newRow("left") << int(AlignLeft) << 12;
    QTest::newRow("right") << int(AlignRight) << 10;
    QTest::newRow("centred") << int(AlignCenter) << 9;
    QTest::newRow("justified") << int(AlignJustified) << 11;
}

// Words keep their 1x positions: the text at 2x covers the same place, doubled, as at 1x,
// give or take the anti-aliased edge of a glyph.
void ScaledPaintTest::textStaysInItsCells() {
    QFETCH(int, alignment);
    QFETCH(int, points);
    table.createTimetable(3, 3, Black, 1);
    Cell& cell = table.cellAt(1, 1);
    cell.text = Words;
    cell.alignment = std::int16_t(alignment);
    cell.format.fontSize = std::int16_t(points);
    cell.format.textColor = rgb(0, 0, 255);
    renderer.clearTableBitmap();
    renderer.renderTable(table);
    const QImage& bitmap = renderer.tableBitmap();
    const QImage scaled = replay(renderer, bitmap.rect(), 2);
    const QRect at1 = inkOf(bitmap);
    const QRect at2 = inkOf(scaled);
    QVERIFY(!at1.isEmpty());
    const QRect doubled(at1.topLeft() * 2, at1.size() * 2);
    QVERIFY2(doubled.adjusted(-2, -2, 2, 2).contains(at2) &&
                 at2.adjusted(-2, -2, 2, 2).contains(doubled),
             qPrintable(QStringLiteral("1x %1,%2 %3x%4, 2x %5,%6 %7x%8")
                            .arg(at1.x())
                            .arg(at1.y())
                            .arg(at1.width())
                            .arg(at1.height())
                            .arg(at2.x())
                            .arg(at2.y())
                            .arg(at2.width())
                            .arg(at2.height())));
}

void ScaledPaintTest::sourceLandsAtTheOrigin() {
    table.createTimetable(5, 4, Black, 3);
    fillCells(0);
    renderer.clearTableBitmap();
    renderer.renderTable(table);
    const QRect part(101, 57, 300, 200);
    const QImage whole = replay(renderer, renderer.tableBitmap().rect(), 2);
    QCOMPARE(replay(renderer, part, 2), whole.copy(QRect(part.topLeft() * 2, part.size() * 2)));
    // Beyond the bitmap nothing is painted.
    const QImage beyond = replay(renderer, QRect(900, 500, 200, 100), 1);
    QCOMPARE(beyond.pixel(150, 80), QColor(Qt::magenta).rgb());
    QCOMPARE(beyond.copy(0, 0, 84, 36), renderer.tableBitmap().copy(900, 500, 84, 36));
}

QTEST_MAIN(ScaledPaintTest)
#include "tst_draw_scaledpaint.moc"
