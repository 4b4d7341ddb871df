// The second set of help images, drawn for screens of ratio 2, and the strip made from it.

#include "helpview/helpids.h"
#include "helpview/helpresources.h"
#include "helpview/helpwindow.h"
#include "helpview/pagearea.h"
#include "helpview/pagecache.h"
#include "helpview/pageimages.h"
#include "helpview/pageview.h"
#include "helpviewsupport.h"

#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QProcess>
#include <QtTest>
#include <cstdio>

using namespace quelvara;
using testsupport::devicePixels;
using testsupport::pagePicture;

namespace {

constexpr const char* ProbeVariable = "QUELVARA_HELP_SCALE_PROBE";

// What a help window made for the screen chose, as one line: the first page's device size and
// ratio and the device sizes of the first menu image.
int reportWindowScale() {
    HelpWindow window;
    const QImage page = window.pageCache().page(FirstPage);
    const QList<QSize> icon =
        window.pagesMenu().action(PreviousPageCommand)->icon().availableSizes();
    std::printf("page %dx%d ratio %g menu %dx%d of %d\n", page.width(), page.height(),
                page.devicePixelRatio(), icon.value(0).width(), icon.value(0).height(),
                static_cast<int>(icon.size()));
    return 0;
}

// An embedded image by its number: the pages as the strip gets them, the rest as PNG.
QImage embeddedImage(int number, int scale) {
    const int page = number - FirstPageImage + FirstPage;
    return page >= FirstPage && page <= LastPage ? loadPageImage(page, scale)
                                                 : loadHelpImage(number, scale);
}

// 2 x 2 blocks of the second set's image whose four pixels are not all alike: none in an image
// that only doubles the first set's pixels.
int mixedBlocks(const QImage& twice) {
    const QImage pixels = devicePixels(twice);
    int mixed = 0;
    for (int y = 0; y + 1 < pixels.height(); y += 2) {
        for (int x = 0; x + 1 < pixels.width(); x += 2) {
            const QRgb p = pixels.pixel(x, y);
            mixed += (pixels.pixel(x + 1, y) != p || pixels.pixel(x, y + 1) != p ||
                      pixels.pixel(x + 1, y + 1) != p)
                         ? 1
                         : 0;
        }
    }
    return mixed;
}

// Mean difference per channel between the first set's image and the second's averaged back to
// its size: small when both show the same layout.
double meanDifference(const QImage& once, const QImage& twice) {
    const QImage small =
        devicePixels(twice).scaled(once.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage base = devicePixels(once);
    double sum = 0;
    for (int y = 0; y < base.height(); ++y) {
        for (int x = 0; x < base.width(); ++x) {
            const QRgb a = base.pixel(x, y);
            const QRgb b = small.pixel(x, y);
            sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                   std::abs(qBlue(a) - qBlue(b));
        }
    }
    return sum / (3.0 * base.width() * base.height());
}

QImage secondSetPage(int page) {
    static const QList<QImage> pages = [] {
        QList<QImage> decoded;
        for (int number = FirstPage; number <= LastPage; ++number) {
            decoded << loadPageImage(number, 2);
        }
        return decoded;
    }();
    return pages.value(page - FirstPage);
}

} // namespace

class HelpScaleTest : public QObject {
    Q_OBJECT

private slots:
    void ratioPicksTheSet_data() {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<int>("scale");
        QTest::newRow("1") << 1.0 << 1;
        QTest::newRow("1.25") << 1.25 << 1;
        QTest::newRow("1.49") << 1.49 << 1;
        QTest::newRow("1.5") << 1.5 << 2;
        QTest::newRow("2") << 2.0 << 2;
        QTest::newRow("3") << 3.0 << 2;
    }

    void ratioPicksTheSet() {
        QFETCH(qreal, ratio);
        QFETCH(int, scale);
        QCOMPARE(helpImageScale(ratio), scale);
    }

    // The program itself on a screen of each ratio: its pages and its menu images.
    void windowTakesTheSetOfItsScreen_data() {
        QTest::addColumn<QString>("scaleFactor");
        QTest::addColumn<QString>("report");
        const QString once = QStringLiteral("page 794x900 ratio 1 menu 16x16 of 1");
        const QString twice = QStringLiteral("page 1588x1800 ratio 2 menu 32x32 of 1");
        QTest::newRow("1") << "1" << once;
        QTest::newRow("1.25") << "1.25" << once;
        QTest::newRow("1.5") << "1.5" << twice;
        QTest::newRow("2") << "2" << twice;
    }

    void windowTakesTheSetOfItsScreen() {
        QFETCH(QString, scaleFactor);
        QFETCH(QString, report);
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(ProbeVariable), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), scaleFactor);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        probe.setProcessEnvironment(env);
        probe.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(probe.waitForFinished(60000));
        QCOMPARE(probe.exitCode(), 0);
        QCOMPARE(QString::fromLatin1(probe.readAllStandardOutput()).trimmed(), report);
    }

    void secondSetIsEmbeddedAtTwiceTheSize_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QSize>("size");
        for (int number = 201; number <= 210; ++number) {
            QTest::addRow("page %d", number) << number << QSize(794, 900);
        }
        for (int number = 301; number <= 304; ++number) {
            QTest::addRow("menu image %d", number) << number << QSize(16, 16);
        }
    }

    void secondSetIsEmbeddedAtTwiceTheSize() {
        QFETCH(int, number);
        QFETCH(QSize, size);
        const QImage image = embeddedImage(number, 2);
        QVERIFY2(!image.isNull(), qPrintable(QString::number(number)));
        QCOMPARE(image.size(), size * 2);
        QCOMPARE(image.devicePixelRatio(), 2.0);
        QCOMPARE(image.deviceIndependentSize(), QSizeF(size));
        // 24 bits for the menu; the pages are RGB32 rows, opaque as the strip.
        QVERIFY(!image.hasAlphaChannel());
    }

    // Drawn at twice the pixels, not the first set enlarged, and with the same layout.
    void secondSetIsDrawnSharp_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("atLeastMixed");
        for (int number = 201; number <= 210; ++number) {
            QTest::addRow("page %d", number) << number << 3000;
        }
        for (int number = 301; number <= 304; ++number) {
            QTest::addRow("menu image %d", number) << number << 12;
        }
    }

    void secondSetIsDrawnSharp() {
        QFETCH(int, number);
        QFETCH(int, atLeastMixed);
        const QImage once = embeddedImage(number, 1);
        const QImage twice = embeddedImage(number, 2);
        const int mixed = mixedBlocks(twice);
        QVERIFY2(mixed >= atLeastMixed, qPrintable(QString::number(mixed)));
        const double difference = meanDifference(once, twice);
        // About 3 to 5 for the same layout; a page moved by one pixel gives 9 to 11.
        QVERIFY2(difference < 7.0, qPrintable(QString::number(difference)));
    }

    void pagesAreMadeFromTheSetOfTheirScale_data() {
        QTest::addColumn<int>("scale");
        QTest::newRow("1x") << 1;
        QTest::newRow("2x") << 2;
    }

    void pagesAreMadeFromTheSetOfTheirScale() {
        QFETCH(int, scale);
        PageCache pages({}, scale);
        pages.keep(FirstPage, LastPage);
        for (int page = FirstPage; page <= LastPage; ++page) {
            const QImage made = pages.page(page);
            QCOMPARE(made.devicePixelRatio(), qreal(scale));
            QCOMPARE(made.deviceIndependentSize(), QSizeF(794, 900));
            QCOMPARE(made.format(), QImage::Format_RGB32);
            // The pages exactly as drawn by the generator.
            QCOMPARE(devicePixels(made), devicePixels(pagePicture(page, scale)));
        }
    }

    void viewAtRatioTwoFollowsTheStripInPagePixels_data() {
        QTest::addColumn<qint64>("stripTop");
        QTest::newRow("page 1") << qint64(0);
        QTest::newRow("half way down page 1") << qint64(-461);
        QTest::newRow("page 10") << qint64(-8280);
        QTest::newRow("last rows of the strip") << qint64(-9000);
        QTest::newRow("strip above the view") << qint64(-9200);
        QTest::newRow("pulled down") << qint64(333);
        QTest::newRow("below the view") << qint64(900);
        QTest::newRow("far off") << qint64(5000000000);
        QTest::newRow("far off above") << qint64(-5000000000);
    }

    void viewAtRatioTwoFollowsTheStripInPagePixels() {
        QFETCH(qint64, stripTop);
        static const QImage strip = testsupport::stripOf(secondSetPage, 2);
        PageCache pages(secondSetPage, 2);
        QImage view(QSize(850, 900) * 2, QImage::Format_RGB32);
        view.setDevicePixelRatio(2);
        view.fill(Qt::black); // whatever was there before
        QPainter painter(&view);
        paintPageView(painter, QRect(0, 0, 850, 900), stripTop, pages);
        painter.end();
        QCOMPARE(devicePixels(view), testsupport::expectedView(strip, stripTop, QSize(850, 900)));
    }

    // Drags, the caption and the page area count in page pixels whatever the strip's ratio.
    void windowAtRatioTwoDragsInPagePixels() {
        HelpWindow window(secondSetPage, 2);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWindow* handle = window.windowHandle();
        const auto at = [&window](QPoint inArea) {
            return window.pageArea().mapTo(&window, inArea);
        };
        QTest::mousePress(handle, Qt::LeftButton, {}, at(QPoint(100, 500)));
        QTest::mouseMove(handle, at(QPoint(100, 100)));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, at(QPoint(100, 100)));
        QCOMPARE(window.stripTop(), -400);
        QCOMPARE(window.windowTitle(), QStringLiteral("AYUDA Pagina 1")); // 500 on the strip
        // Painted on a device of ratio 2, the area shows the pages' pixels one for one.
        static const QImage strip = testsupport::stripOf(secondSetPage, 2);
        const QImage pixels = testsupport::shownPixels(window.pageArea(), 2);
        QCOMPARE(pixels, testsupport::expectedView(strip, -400));
        QImage band(112, 1100, QImage::Format_RGB32);
        band.fill(Qt::white);
        QCOMPARE(pixels.copy(1588, 0, 112, 1100), band);
    }

    void menuImageIconsHoldOnlyTheirSet_data() {
        QTest::addColumn<int>("scale");
        QTest::newRow("1x") << 1;
        QTest::newRow("2x") << 2;
    }

    void menuImageIconsHoldOnlyTheirSet() {
        QFETCH(int, scale);
        for (int number = 301; number <= 304; ++number) {
            const QIcon icon = menuImageIcon(number, scale);
            QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(16, 16) * scale});
            const QImage shown = icon.pixmap(QSize(16, 16), scale).toImage();
            QCOMPARE(devicePixels(shown), devicePixels(loadHelpImage(number, scale)));
        }
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(ProbeVariable)) {
        return reportWindowScale();
    }
    HelpScaleTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_helpview_scale.moc"
