/*
 * Checks the pictures built into the program and the code that turns them into a view. The icon
 * and menu images are read back through their PNG headers, the pages are unpacked and compared
 * with the generator's pictures, and damaged packed data is fed in to see how it is handled. The
 * cache tests replace the real loader with solid colours, so they can count how often and on which
 * thread a page is made. The last test paints a view through the same cache and compares it with a
 * strip put together by the test support.
 */
#include "helpview/helpids.h"
#include "helpview/helpresources.h"
#include "helpview/pagecache.h"
#include "helpview/pageimages.h"
#include "helpview/pagepixels.h"
#include "helpview/pageview.h"
#include "helpviewsupport.h"
#include "packedpage/packedpage.h"

#include <QFile>
#include <QPainter>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <cstring>

using namespace quelvara;
using testsupport::devicePixels;
using testsupport::pagePicture;

namespace {

struct PngHeader {
    QSize size;
    int bitsPerPixel = 0;
};

// Width, height and bits per pixel as the file stores them (QImage widens 24 bits to 32).
PngHeader readPngHeader(const QByteArray& bytes) {
    // The fields below sit in the first 26 bytes: the 8 byte signature, a chunk length, IHDR at
    // 12, width at 16, height at 20, then depth and colour type. Anything else gives the default
    // header, whose size is invalid and matches no expected size.
    if (bytes.size() < 26 || !bytes.startsWith("\x89PNG\r\n\x1a\n") || bytes.mid(12, 4) != "IHDR") {
        return {};
    }
    const auto word = [&bytes](int at) {
        return qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(bytes.constData()) + at);
    };
    const int bitDepth = static_cast<uchar>(bytes[24]);
    const int colourType = static_cast<uchar>(bytes[25]);
    // The colour type tells how many channels share the depth: 8 bits of type 6 give 4 * 8 = 32,
    // of type 2 they give 24.
    const int channels = colourType == 2 ? 3 : colourType == 6 ? 4 : colourType == 4 ? 2 : 1;
    return {QSize(static_cast<int>(word(16)), static_cast<int>(word(20))), bitDepth * channels};
}

int countPixels(const QImage& image, const std::function<bool(QColor)>& test) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += test(image.pixelColor(x, y)) ? 1 : 0;
        }
    }
    return count;
}

// Hues 30 apart give each of the ten pages its own colour, from 30 for page 1 to 300 for page 10,
// so one pixel is enough to tell which page was delivered.
QImage solidPage(int page) {
    QImage image(PageWidth, PageHeight, QImage::Format_ARGB32);
    image.fill(QColor::fromHsv(page * 30, 200, 200));
    return image;
}

// QRect counts its last row and column in, hence the <= in both loops. Opaque white is required: a
// transparent white pixel fails too.
bool allWhite(const QImage& image, QRect rows) {
    for (int y = rows.top(); y <= rows.bottom(); ++y) {
        for (int x = rows.left(); x <= rows.right(); ++x) {
            if (image.pixel(x, y) != 0xFFFFFFFF) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

class HelpPagesTest : public QObject {
    Q_OBJECT

private slots:
    void everyImageIsEmbeddedWithItsSizeAndDepth_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("bitsPerPixel");
        QTest::newRow("icon 101") << 101 << QSize(48, 48) << 32;
        for (int number = 301; number <= 304; ++number) {
            QTest::addRow("menu image %d", number) << number << QSize(16, 16) << 24;
        }
    }

    void everyImageIsEmbeddedWithItsSizeAndDepth() {
        QFETCH(int, number);
        QFETCH(QSize, size);
        QFETCH(int, bitsPerPixel);
        QFile file(helpImagePath(number));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const PngHeader header = readPngHeader(file.readAll());
        QCOMPARE(header.size, size);
        QCOMPARE(header.bitsPerPixel, bitsPerPixel);
        const QImage image(helpImagePath(number));
        QCOMPARE(image.size(), size);
        QCOMPARE(image.depth(), 32);
    }

    // The program carries the pages as packed pixels: the same pixels as the generator's PNG
    // pictures, which are 32 bits per pixel.
    void everyPageIsEmbeddedAsThePixelsOfItsPicture_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("scale");
        for (int scale = 1; scale <= 2; ++scale) {
            for (int page = FirstPage; page <= LastPage; ++page) {
                QTest::addRow("page %d at %dx", page, scale) << page << scale;
            }
        }
    }

    void everyPageIsEmbeddedAsThePixelsOfItsPicture() {
        QFETCH(int, page);
        QFETCH(int, scale);
        const QString name = QStringLiteral(QUELVARA_HELP_IMAGES_DIR "/%1%2.png")
                                 .arg(200 + page)
                                 .arg(scale == 1 ? QString() : QStringLiteral("@2x"));
        QFile file(name);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
        const PngHeader header = readPngHeader(file.readAll());
        QCOMPARE(header.size, QSize(794, 900) * scale);
        QCOMPARE(header.bitsPerPixel, 32);

        const QImage embedded = loadPageImage(page, scale);
        QCOMPARE(embedded.format(), QImage::Format_RGB32);
        QCOMPARE(embedded.devicePixelRatio(), qreal(scale));
        QCOMPARE(devicePixels(embedded), devicePixels(pagePicture(page, scale)));
    }

    // Packed pixels cut short or of another size are refused, and nothing lands outside the
    // page's bytes.
    void damagedPagePixelsAreRefused_data() {
        QTest::addColumn<int>("cut");
        QTest::addColumn<qsizetype>("bytes");
        constexpr qsizetype pageBytes = qsizetype(794) * 900 * 4;
        QTest::newRow("whole") << 0 << pageBytes;
        QTest::newRow("empty") << -1 << pageBytes;
        QTest::newRow("cut short") << 1000 << pageBytes;
        QTest::newRow("last byte missing") << 1 << pageBytes;
        // A row is 794 * 4 = 3176 bytes. In these two rows the packed data is whole but does not
        // fit the size asked for.
        QTest::newRow("page one row shorter") << 0 << pageBytes - 794 * 4;
        QTest::newRow("page one row longer") << 0 << pageBytes + 794 * 4;
    }

    void damagedPagePixelsAreRefused() {
        QFETCH(int, cut);
        QFETCH(qsizetype, bytes);
        QFile file(QStringLiteral(":/helpview/201.rgb.zst"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray packed = file.readAll();
        packed.chop(cut < 0 ? packed.size() : cut);
        // A guard band after the page's bytes shows any write past them.
        constexpr qsizetype guard = 4096;
        // The band is wider than a row of pixels: with a buffer one row shorter, a full page would
        // run 3176 bytes into these 4096 and change the pattern.
        QByteArray rows(bytes + guard, '\x5a');
        const bool whole = cut == 0 && bytes == qsizetype(794) * 900 * 4;
        QCOMPARE(unpackPageRows(packed, rows.data(), static_cast<std::size_t>(bytes)), whole);
        QCOMPARE(rows.right(guard), QByteArray(guard, '\x5a'));
    }

    // Every byte of a small page's frame, changed, is refused or still gives the page's exact
    // pixels; the built pages carry the same checksum (bit 2 of the frame header's descriptor).
    void everyDamagedByteIsRefusedOrHarmless() {
        QImage page(40, 24, PackedPageFormat);
        // A fixed seed gives the same noise in each run, so a reported position can be found
        // again. The white half packs well and the noise hardly does, which puts both kinds of
        // data in the frame.
        QRandomGenerator noise(24);
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                page.setPixel(x, y, x < 20 ? qRgb(255, 255, 255) : noise.generate() | 0xff000000);
            }
        }
        const auto bytes = static_cast<std::size_t>(page.sizeInBytes());
        const QByteArray packed = packPageRows(page.constBits(), bytes);
        std::vector<uchar> rows(bytes);
        // The undamaged frame has to come back exact first, or the comparisons below would prove
        // nothing.
        QVERIFY(unpackPageRows(packed, rows.data(), bytes));
        QVERIFY(std::memcmp(rows.data(), page.constBits(), bytes) == 0);
        QStringList wrong;
        for (qsizetype at = 0; at < packed.size(); ++at) {
            for (const char flip : {'\x01', '\x40', '\xff'}) {
                QByteArray damaged = packed;
                damaged[at] = static_cast<char>(damaged[at] ^ flip);
                // Cleared before each try, so that the right pixels of an earlier round cannot
                // pass for the result of this one.
                std::fill(rows.begin(), rows.end(), uchar(0));
                if (unpackPageRows(damaged, rows.data(), bytes) &&
                    std::memcmp(rows.data(), page.constBits(), bytes) != 0) {
                    // The uchar cast keeps the mask 0xff at 255 where char is signed; 12^64 means
                    // byte 12 changed with mask 0x40.
                    wrong << QStringLiteral("%1^%2").arg(at).arg(int(uchar(flip)));
                }
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 10).join(QLatin1Char(' '))));
        for (const char* name : {":/helpview/201.rgb.zst", ":/helpview/210@2x.rgb.zst"}) {
            QFile file(QString::fromLatin1(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2((uchar(file.read(5).at(4)) & 0x04) != 0, name);
        }
    }

    void pagesCarryTextAndDifferFromEachOther() {
        QList<QImage> pages;
        for (int page = FirstPage; page <= LastPage; ++page) {
            const QImage image = loadPageImage(page);
            QVERIFY(!image.isNull());
            const int dark = countPixels(image, [](QColor c) { return c.value() < 100; });
            QVERIFY2(dark > 5000, qPrintable(QStringLiteral("page %1: %2").arg(page).arg(dark)));
            QVERIFY2(!pages.contains(image), qPrintable(QStringLiteral("page %1").arg(page)));
            pages << image;
        }
    }

    void menuImagesAreBlueAndGreenArrows_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("hue");
        QTest::newRow("301 Anterior") << 301 << 220;
        QTest::newRow("302 Siguiente") << 302 << 220;
        QTest::newRow("303 Inicio") << 303 << 135;
        QTest::newRow("304 Fin") << 304 << 135;
    }

    void menuImagesAreBlueAndGreenArrows() {
        QFETCH(int, number);
        QFETCH(int, hue);
        const QImage image(helpImagePath(number));
        const int coloured = countPixels(image, [hue](QColor c) {
            // A hue counts within 24 degrees either way, 196 to 244 for 220; the saturation bound
            // leaves out greys, which have no hue.
            return c.hsvSaturation() > 120 && std::abs(c.hsvHue() - hue) < 25;
        });
        QVERIFY2(coloured >= 25, qPrintable(QString::number(coloured)));
    }

    // A page is made on a worker when it is first kept, once however often it is kept again,
    // and made afresh only after it was let go.
    void pagesAreMadeOnWorkersWhileKept() {
        // Indexed by page number, hence the extra slot for 0. The maker runs on worker threads, so
        // the counters are atomic; being static they outlive the test function and are set back to
        // 0 first.
        static std::array<std::atomic<int>, LastPage + 1> made{};
        static std::atomic<bool> onWindowThread = false;
        for (auto& count : made)
            count = 0;
        auto pages = std::make_unique<PageCache>([](int page) {
            ++made[page];
            onWindowThread = onWindowThread || QThread::currentThread() == qApp->thread();
            return solidPage(page);
        });
        const auto madeList = [] {
            QList<int> counts;
            for (int page = FirstPage; page <= LastPage; ++page)
                counts << made[page];
            return counts;
        };
        // Reads the cache through the pointer, so it must not be called after pages.reset();
        // madeList has no such limit.
        const auto keptList = [&pages] {
            QList<int> kept;
            for (int page = FirstPage; page <= LastPage; ++page)
                if (pages->isKept(page))
                    kept << page;
            return kept;
        };
        pages->keep(3, 5);
        QCOMPARE(pages->page(4).pixel(10, 10), solidPage(4).pixel(0, 0));
        pages->keep(0, 0); // no such page: nothing kept
        QCOMPARE(keptList(), QList<int>());
        pages->keep(3, 5);
        // Page 3 is let go, 4 and 5 stay as they are and 6 is made; asking again for the same
        // range makes nothing.
        pages->keep(4, 6);
        pages->keep(4, 6);
        QCOMPARE(keptList(), (QList<int>{4, 5, 6}));
        for (int page : {4, 5, 6})
            QCOMPARE(pages->page(page).pixel(0, 0), solidPage(page).pixel(0, 0));
        // The range is cut at the last page: 11 and 12 do not exist.
        pages->keep(9, 12);
        QCOMPARE(keptList(), (QList<int>{9, 10}));
        QCOMPARE(pages->page(10).pixel(0, 0), solidPage(10).pixel(0, 0));
        QCOMPARE(pages->page(9).pixel(0, 0), solidPage(9).pixel(0, 0));
        pages.reset(); // waits for the workers
        // Pages 3, 4 and 5 were made by the first keep, dropped by keep(0, 0) and made again,
        // hence 2 each; 6, 9 and 10 were made once. Page 3 counts although the test never fetched
        // it.
        QCOMPARE(madeList(), (QList<int>{0, 0, 2, 2, 2, 1, 0, 0, 1, 1}));
        QVERIFY(!onWindowThread);
    }

    void pageThatCannotBeLoadedShowsWhiteWithANotice() {
        PageCache pages([](int page) { return page == 3 ? QImage() : solidPage(page); });
        pages.keep(2, 4);
        const QImage missing = pages.page(3);
        QCOMPARE(missing.size(), QSize(794, 900));
        QCOMPARE(missing.format(), QImage::Format_RGB32);
        const int dark = countPixels(missing, [](QColor c) { return c.value() < 100; });
        QVERIFY(dark > 50);
        // The notice has to lie in the first 100 rows; this covers rows 100 to 899.
        QVERIFY(allWhite(missing, QRect(0, 100, 794, 800)));
        QCOMPARE(pages.page(2).pixel(0, 0), solidPage(2).pixel(0, 0));
        QCOMPARE(pages.page(4).pixel(0, 0), solidPage(4).pixel(0, 0));
    }

    void viewShowsTheStripAtItsTop_data() {
        QTest::addColumn<qint64>("stripTop");
        QTest::newRow("page 1") << qint64(0);
        // Shows the last 440 rows of page 1, the 20 row gap and the first 440 rows of page 2.
        QTest::newRow("half way down page 1") << qint64(-460);
        QTest::newRow("page 10") << qint64(-8280);
        QTest::newRow("last rows of the strip") << qint64(-9000);
        QTest::newRow("strip above the view") << qint64(-9200);
        QTest::newRow("pulled down") << qint64(300);
        QTest::newRow("below the view") << qint64(900);
        // These offsets do not fit 32 bits: narrowed to int before clipping, they would turn into
        // some other position.
        QTest::newRow("far off") << qint64(5000000000);
        QTest::newRow("far off above") << qint64(-5000000000);
    }

    // Pages at their places with white gaps between them and white beyond the strip, also right
    // of the pages.
    void viewShowsTheStripAtItsTop() {
        QFETCH(qint64, stripTop);
        static const QImage strip = testsupport::stripOf(solidPage);
        PageCache pages(solidPage);
        // The view is 56 columns wider than a page, so the white to the right is tested too. The
        // black fill below shows up wherever the painting skips a pixel.
        QImage view(850, 900, QImage::Format_RGB32);
        view.fill(Qt::black); // whatever was there before
        QPainter painter(&view);
        paintPageView(painter, view.rect(), stripTop, pages);
        painter.end();
        QCOMPARE(view, testsupport::expectedView(strip, stripTop, QSize(850, 900)));
    }
};

QTEST_MAIN(HelpPagesTest)
#include "tst_helpview_pages.moc"
