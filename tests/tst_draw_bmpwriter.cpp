/*
 * Checks a 24-bit BMP encoder and the function that writes its output to disk. A generated picture
 * goes through the encoder, and the resulting bytes are compared with header fields and pixel rows
 * worked out by hand. The same kind of picture is also written into a temporary folder and read
 * back through Qt's own decoder. The writer is handed the file system to use and reports failure
 * through the error it returns.
 */
#include "draw/bmpwriter.h"
#include "files/filesystem.h"
#include "support.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

using namespace quelvara;

namespace {

// Red follows the column, green the row and blue both, so mirrored, swapped or shifted pixels
// change the result. qRgb keeps the low eight bits of each channel, so wide pictures wrap: at x =
// 246 red would be 256 and becomes 0.
QImage pattern(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(10 + x, 100 + y, 200 + x + y));
    return image;
}

} // namespace

class BmpWriterTest : public QObject {
    Q_OBJECT

private slots:
    // The stride is width * 3 rounded up to a multiple of four: 983 pixels need 2949 bytes and
    // take 2952.
    void header_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("stride");
        QTest::newRow("no filler") << 4 << 3 << 12;
        QTest::newRow("three filler bytes") << 1 << 2 << 4;
        QTest::newRow("two filler bytes") << 2 << 5 << 8;
        QTest::newRow("one filler byte") << 3 << 1 << 12;
        QTest::newRow("wide export, three") << 983 << 2 << 2952;
        QTest::newRow("wide export, one") << 957 << 2 << 2872;
    }

    void header() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, stride);
        const auto bytes = encodeBmp24(pattern(width, height));
        const std::uint32_t size = 54 + std::uint32_t(stride * height);
        QCOMPARE(bytes.size(), std::size_t(size));
        // Each entry is an offset, a length in bytes and the value stored there, low byte first.
        // 0x4D42 is thus the letters BM, and the positive height at offset 22 means that rows run
        // bottom up.
        const std::uint32_t expected[][3] = {{0, 2, 0x4D42},
                                             {2, 4, size},
                                             {6, 2, 0},
                                             {8, 2, 0},
                                             {10, 4, 54},
                                             {14, 4, 40},
                                             {18, 4, std::uint32_t(width)},
                                             {22, 4, std::uint32_t(height)},
                                             {26, 2, 1},
                                             {28, 2, 24},
                                             {30, 4, 0},
                                             {34, 4, 0},
                                             {38, 4, 0},
                                             {42, 4, 0},
                                             {46, 4, 0},
                                             {50, 4, 0}};
        for (const auto& field : expected)
            QCOMPARE(testsupport::littleEndian(bytes, field[0], int(field[1])), field[2]);
    }

    void rowsBottomFirstInBlueGreenRed() {
        // At x = 0, y = 1 the pattern has red 10, green 101 and blue 201, so the pixel data must
        // begin 201, 101, 10.
        const QImage image = pattern(3, 2);
        const auto bytes = encodeBmp24(image);
        const std::vector<std::uint8_t> pixels(bytes.begin() + 54, bytes.end());
        // Rows of 9 bytes, each filled up to 12 with zeros.
        const std::vector<std::uint8_t> expected{
            201, 101, 10, 202, 101, 11, 203, 101, 12, 0, 0, 0, // bottom row (y = 1)
            200, 100, 10, 201, 100, 11, 202, 100, 12, 0, 0, 0, // top row (y = 0)
        };
        QCOMPARE(pixels, expected);
    }

    void writtenFileReadsBack_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("odd width") << QSize(7, 5);
        QTest::newRow("export size") << QSize(983, 533);
    }

    void writtenFileReadsBack() {
        QFETCH(QSize, size);
        QTemporaryDir dir;
        const QString path = dir.filePath("Horario nº1.bmp");
        QVERIFY(writeBmp24(systemFileSystem(), pattern(40, 40), path)
                    .ok()); // replaced by the next write
        const QImage image = pattern(size.width(), size.height());
        QVERIFY(writeBmp24(systemFileSystem(), image, path).ok());

        // The 40 by 40 picture takes 4854 bytes and the 7 by 5 one only 174, so a tail left over
        // from the first write would show here.
        QCOMPARE(QFile(path).size(), qint64(encodeBmp24(image).size()));
        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("bmp"));
        const QImage read = reader.read().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(read.size(), size);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                QCOMPARE(read.pixel(x, y), image.pixel(x, y));
    }

    void unwritablePathIsReported() {
        QTemporaryDir dir;
        // Nothing creates the folder "missing", so the write has to fail and must not create the
        // path itself.
        const FileError error =
            writeBmp24(systemFileSystem(), pattern(2, 2), dir.filePath("missing/tabla.bmp"));
        QVERIFY(!error.ok());
        QVERIFY(!QFile::exists(dir.filePath("missing/tabla.bmp")));
    }
};

QTEST_GUILESS_MAIN(BmpWriterTest)
#include "tst_draw_bmpwriter.moc"
