/*
 * Checks the export of a timetable to a BMP file cropped to the table. Each test fills the shared
 * table, lets the export draw it through a renderer into that renderer's table bitmap, and
 * compares the file with the bitmap's top-left region. The bitmap is therefore both the export's
 * working surface and the reference, and must not be redrawn between export and comparison. Other
 * tests cover refused sizes, paths that cannot be written and cell rectangles at the limits of
 * int.
 */
#include "document/cell.h"
#include "document/timetable.h"
#include "document/windows1252.h"
#include "draw/croppedexport.h"
#include "draw/drawsurface.h"
#include "draw/fontcache.h"
#include "draw/fontsetup.h"
#include "draw/tablerenderer.h"
#include "files/filesystem.h"
#include "support.h"

#include <QImageReader>
#include <QPainter>
#include <QtTest>
#include <climits>

using namespace quelvara;
using testsupport::fileBytes;

namespace {

constexpr ColorRef Red = rgb(255, 0, 0);

} // namespace

class ExportTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls this before every test function and every data row, so each starts on a new,
    // cleared bitmap. The table is not reset here; each test has to set it up itself.
    void init();
    void geometry_data();
    void geometry();
    void drawsOverTheCurrentBitmap();
    void worksWithoutTableBitmap();
    void secondExportReplacesTheFirst();
    void implausibleSizeRefused_data();
    void implausibleSizeRefused();
    void failures();
    void readOnlyBitmapIsLeftAlone();
    void extremeRectangles_data();
    void extremeRectangles();

private:
    QString path(const QString& name) const { return dir.filePath(name); }
    void checkAgainstTableBitmap(const QString& file, int width, int height);

    // Shared by all tests, so a file written by one data row is still there for the next.
    QTemporaryDir dir;
    // The surface is built on the font cache and the renderer on the surface. Members are
    // constructed in the order of declaration, so these three must stay in this order.
    FontCache fonts{96};
    DrawSurface surface{fonts};
    TableRenderer renderer{surface};
    Timetable table;
};

void ExportTest::initTestCase() {
    QVERIFY(dir.isValid());
    installFontSubstitutions();
}

void ExportTest::init() {
    renderer.newTableBitmap();
    renderer.clearTableBitmap();
}

// Read back with Qt's own decoder: the picture is the table bitmap's top-left region.
void ExportTest::checkAgainstTableBitmap(const QString& file, int width, int height) {
    QImageReader reader(file);
    const QImage image = reader.read();
    // A failed check returns from this helper only: the calling test is marked as failed but runs
    // on.
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), QSize(width, height));
    // Images of different formats never compare equal, so the decoded picture is brought to RGB32
    // first.
    QCOMPARE(image.convertToFormat(QImage::Format_RGB32),
             renderer.tableBitmap().copy(0, 0, width, height));
}

// The picture reaches two pixels beyond the last cell's right and bottom edges, so a width of 983
// means a right edge at 981. A thin outline leaves the picture's last column and row white; one of
// thickness 10 spills into them.
void ExportTest::geometry_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("thickness");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("whiteMargin"); // the last column and row of the picture

    QTest::newRow("7x5") << 7 << 5 << 1 << 983 << 533 << true;
    QTest::newRow("53x21") << 53 << 21 << 1 << 957 << 528 << true;
    QTest::newRow("1x1") << 1 << 1 << 1 << 983 << 533 << true;
    QTest::newRow("1x1, thick outline") << 1 << 1 << 10 << 983 << 533 << false;
}

void ExportTest::geometry() {
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, thickness);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, whiteMargin);

    table.createTimetable(columns, rows, Black, thickness);
    table.cellAt(0, 0).text = "Hola";
    // Colouring the last cell puts something other than white next to the edge where the picture
    // is cropped.
    table.cellAt(columns - 1, rows - 1).format.backColor = Red;
    const QString file = path("geometry.bmp");
    QVERIFY(exportCroppedBitmap(systemFileSystem(), renderer, table, file).ok());

    const QByteArray bytes = fileBytes(file);
    // Rows are filled up to a multiple of four bytes: 957 pixels give 2871 bytes and a stride of
    // 2872.
    const int stride = (width * 3 + 3) / 4 * 4;
    QCOMPARE(bytes.size(), 54 + stride * height);
    QCOMPARE(testsupport::littleEndian(bytes, 2, 4), std::uint32_t(bytes.size()));
    QCOMPARE(testsupport::littleEndian(bytes, 18, 4), std::uint32_t(width));
    QCOMPARE(testsupport::littleEndian(bytes, 22, 4), std::uint32_t(height));
    for (int row = 0; row < height; ++row) {
        // The filler bytes must be zero. At width 983 they are bytes 2949 to 2951 of each row.
        for (int pad = width * 3; pad < stride; ++pad)
            QCOMPARE(bytes[54 + row * stride + pad], '\0');
    }
    // Bottom row first: its pixels are the table bitmap's row height - 1.
    const QRgb bottomLeft = renderer.tableBitmap().pixel(0, height - 1);
    // Pixels are stored blue, green, red, so byte 54 is the first pixel's blue and byte 56 its
    // red.
    QCOMPARE(std::uint8_t(bytes[54]), std::uint8_t(qBlue(bottomLeft)));
    QCOMPARE(std::uint8_t(bytes[56]), std::uint8_t(qRed(bottomLeft)));

    checkAgainstTableBitmap(file, width, height);
    const QImage image(file);
    // Stays true only if both the last column and the last row are entirely white; the mask drops
    // the alpha byte.
    bool white = true;
    for (int y = 0; y < height; ++y)
        white = white && (image.pixel(width - 1, y) & 0xFFFFFF) == 0xFFFFFF;
    for (int x = 0; x < width; ++x)
        white = white && (image.pixel(x, height - 1) & 0xFFFFFF) == 0xFFFFFF;
    QCOMPARE(white, whiteMargin);
}

// The table is drawn again over what the bitmap holds, which is not cleared first.
void ExportTest::drawsOverTheCurrentBitmap() {
    table.createTimetable(53, 21, Black, 1);
    renderer.renderTable(table);
    // This is the bottom-right pixel of the 957 by 528 crop, in the margin that the table's
    // drawing leaves alone. It stays red only if the export does not clear the bitmap.
    renderer.tableBitmap().setPixel(956, 527, qRgb(255, 0, 0));
    // Changed after renderTable, so red at (5, 5) in the file proves that the export drew the
    // table again.
    table.cellAt(0, 0).format.backColor = Red;

    const QString file = path("over.bmp");
    QVERIFY(exportCroppedBitmap(systemFileSystem(), renderer, table, file).ok());
    const QImage image(file);
    QCOMPARE(image.pixel(956, 527) & 0xFFFFFF, 0xFF0000u);
    QCOMPARE(image.pixel(5, 5) & 0xFFFFFF, 0xFF0000u);
    checkAgainstTableBitmap(file, 957, 528);
}

void ExportTest::worksWithoutTableBitmap() {
    // This renderer never had newTableBitmap called, so the export has to provide a bitmap by
    // itself. The white pixel at (0, 0) beside the black outline at (1, 1) shows that it starts
    // out white.
    TableRenderer fresh(surface);
    table.createTimetable(2, 2, Black, 1);
    const QString file = path("fresh.bmp");
    QVERIFY(exportCroppedBitmap(systemFileSystem(), fresh, table, file).ok());
    const QImage image(file);
    QCOMPARE(image.size(), QSize(983, 533));
    QCOMPARE(image.pixel(1, 1) & 0xFFFFFF, 0u);
    QCOMPARE(image.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
}

void ExportTest::secondExportReplacesTheFirst() {
    // A folder of its own, so that the listing below shows any extra file this export leaves
    // behind, hidden ones included.
    QTemporaryDir own;
    const QString file = own.filePath("twice.bmp");
    table.createTimetable(7, 5, Black, 1);
    QVERIFY(exportCroppedBitmap(systemFileSystem(), renderer, table, file).ok());
    table.createTimetable(53, 21, Black, 1);
    // The export draws over what is there, so without this the first table would remain underneath
    // the second.
    renderer.clearTableBitmap();
    QVERIFY(exportCroppedBitmap(systemFileSystem(), renderer, table, file).ok());

    // The first file had 54 + 2952 * 533 = 1573470 bytes and the second has 1516470, so the
    // shorter picture must not keep the longer one's end.
    QCOMPARE(QFileInfo(file).size(), qint64(54 + 2872 * 528));
    QCOMPARE(QDir(own.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"twice.bmp"});
    checkAgainstTableBitmap(file, 957, 528);
}

// Width and height are the last cell's right and bottom plus 2, and each must lie between 1 and
// 16384. So 16382 is accepted and 16383 refused, -1 gives one pixel and -2 none. For 2147483647
// the sum no longer fits in an int.
void ExportTest::implausibleSizeRefused_data() {
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("widest") << 16382 << 10 << true;
    QTest::newRow("highest") << 10 << 16382 << true;
    QTest::newRow("smallest") << -1 << -1 << true;
    QTest::newRow("too wide") << 16383 << 10 << false;
    QTest::newRow("too high") << 10 << 16383 << false;
    QTest::newRow("no width") << -2 << 10 << false;
    QTest::newRow("negative height") << 10 << -100 << false;
    QTest::newRow("overflowing") << 2147483647 << 2147483647 << false;
}

void ExportTest::implausibleSizeRefused() {
    QFETCH(int, right);
    QFETCH(int, bottom);
    QFETCH(bool, accepted);

    // As read from a file: the records' rectangles are whatever they hold.
    table.resetEmpty(2, 2, Black, 1);
    table.cellAt(1, 1).right = right;
    table.cellAt(1, 1).bottom = bottom;
    const QString file = path("size.bmp");
    // An accepted row leaves its file behind, which would make the existence check fail for a
    // refused row.
    QFile::remove(file);

    const FileError error = exportCroppedBitmap(systemFileSystem(), renderer, table, file);
    QCOMPARE(error.ok(), accepted);
    QCOMPARE(QFileInfo::exists(file), accepted);
    // The sums are formed only for accepted sizes, where they cannot overflow.
    if (accepted)
        QCOMPARE(QImage(file).size(), QSize(right + 2, bottom + 2));
    else
        QCOMPARE(error.number(), ErrPathAccess);
}

void ExportTest::failures() {
    table.createTimetable(2, 2, Black, 1);
    QVERIFY(exportCroppedBitmap(systemFileSystem(), renderer, table, QString())
                .ok()); // nothing written, no error
    const FileError error =
        exportCroppedBitmap(systemFileSystem(), renderer, table, path("missing/folder.bmp"));
    QVERIFY(!error.ok());
    QVERIFY(!QFileInfo::exists(path("missing/folder.bmp")));
}

// Holds for the superuser too, who could write it anyway.
void ExportTest::readOnlyBitmapIsLeftAlone() {
    const QString file = path("kept.bmp");
    QFile old(file);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old picture");
    old.close();
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    table.createTimetable(2, 2, Black, 1);
    const FileError error = exportCroppedBitmap(systemFileSystem(), renderer, table, file);
    QCOMPARE(error.number(), ErrPermissionDenied);
    QCOMPARE(fileBytes(file), QByteArray("old picture"));
    // The export must not make the file writable to get its way, so the owner's write permission
    // has to be still absent.
    QCOMPARE(QFileInfo(file).permissions() & QFile::WriteOwner, QFileDevice::Permissions());
    // Windows does not delete read-only files, so write permission is restored for the temporary
    // folder's cleanup.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
}

void ExportTest::extremeRectangles_data() {
    QTest::addColumn<QRect>("edges"); // left, top, right, bottom as stored
    QTest::addColumn<int>("alignment");
    // Built from two corners, QRect returns the four edges exactly as given, even at the limits of
    // int.
    const auto edges = [](int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r, b)); };
    QTest::newRow("right-aligned at INT_MAX")
        << edges(INT_MAX - 3, INT_MAX - 2, INT_MAX, INT_MAX) << int(AlignRight);
    QTest::newRow("centred at INT_MAX")
        << edges(INT_MAX, INT_MAX, INT_MAX, INT_MAX) << int(AlignCenter);
    QTest::newRow("justified at INT_MAX") << edges(INT_MAX, 5, INT_MAX, 9) << int(AlignJustified);
    QTest::newRow("centred at INT_MIN") << edges(INT_MIN, 20, INT_MIN + 1, 40) << int(AlignCenter);
    // Right minus left is 4294967295 here, which does not fit in an int.
    QTest::newRow("right-aligned from INT_MIN")
        << edges(INT_MIN, INT_MIN, INT_MAX, INT_MAX) << int(AlignRight);
    QTest::newRow("left at INT_MIN, top at INT_MAX")
        << edges(INT_MIN, INT_MAX, 30, INT_MAX) << int(AlignLeft);
}

// Rectangles as a damaged file may hold them, in a cell that is drawn but not the last one (which
// decides the export's size): drawing, exporting and painting at 2x stay defined and the
// picture painted again is still the bitmap.
void ExportTest::extremeRectangles() {
    QFETCH(QRect, edges);
    QFETCH(int, alignment);
    table.createTimetable(2, 2, Black, 3);
    Cell& cell = table.cellAt(0, 0);
    cell.left = edges.left();
    cell.top = edges.top();
    cell.right = edges.right();
    cell.bottom = edges.bottom();
    cell.alignment = std::int16_t(alignment);
    cell.text = encodeWindows1252(u"Lunes Martes Miércoles Jueves Viernes Sábado Domingo Lunes");
    cell.format.fontSize = 14;
    renderer.renderTable(table);
    renderer.drawCell(table, cell);

    QRect crop;
    QVERIFY(renderForExport(renderer, table, crop).ok());
    // The last cell keeps its normal rectangle, so the crop is that of any 2 by 2 table.
    QCOMPARE(crop, QRect(0, 0, 983, 533));
    QImage cropped;
    QVERIFY(renderCroppedTable(renderer, table, cropped).ok());
    QImage scaled(crop.size() * 2, QImage::Format_RGB32);
    // QImage leaves new pixels uninitialised, so the comparison at the end also requires that
    // painting covers the whole picture.
    QImage again(renderer.tableBitmap().size(), QImage::Format_RGB32);
    {
        // The inner block ends both painters before the images are used again.
        QPainter painter(&scaled);
        renderer.paintBitmapContent(painter, crop, 2);
        QPainter once(&again);
        renderer.paintBitmapContent(once, again.rect(), 1);
    }
    QCOMPARE(again, renderer.tableBitmap());
}

// Fonts need a GUI application object, which this macro creates.
QTEST_MAIN(ExportTest)
#include "tst_draw_export.moc"
