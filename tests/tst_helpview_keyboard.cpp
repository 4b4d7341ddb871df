/*
 * Drives a real help window with synthetic wheel turns, key presses and drags, and checks where
 * the strip of pages ends up, which page is current, how the menu is greyed, what the caption says
 * and which pixels are shown. The table test writes its input as short step strings, which perform
 * turns into events for the native window handle. Positions are offsets of the strip's top: 0 is
 * the top of page 1, and scrolling down makes them negative.
 */
#include "helpview/helpids.h"
#include "helpview/helpwindow.h"
#include "helpview/pagearea.h"
#include "helpviewsupport.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStandardPaths>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>

using namespace quelvara;
using testsupport::expectedView;
using testsupport::menuState;
using testsupport::MenuState;

namespace {

// The page number is ignored, so the pages look alike: comparing pixels proves where pages and
// gaps lie, while currentPage has to tell which page is meant.
QImage greyPage(int) {
    QImage page(PageWidth, PageHeight, QImage::Format_RGB32);
    page.fill(Qt::gray);
    return page;
}

// A turn of the wheel over a point of the page area, delivered to the window as the window system
// does.
void turnWheel(HelpWindow& window, QPoint inArea, int angle) {
    const QPoint inWindow = window.pageArea().mapTo(&window, inArea);
    // The event goes to the native window, hence the window coordinates. The pixel delta stays
    // null, which leaves the angle alone to work from; -120 is one notch down.
    QWheelEvent wheel(inWindow, window.mapToGlobal(inWindow), QPoint(), QPoint(0, angle),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::sendEvent(window.windowHandle(), &wheel);
}

const QHash<QString, Qt::Key> Keys{{"Up", Qt::Key_Up},       {"Down", Qt::Key_Down},
                                   {"PgUp", Qt::Key_PageUp}, {"PgDn", Qt::Key_PageDown},
                                   {"Home", Qt::Key_Home},   {"End", Qt::Key_End},
                                   {"Left", Qt::Key_Left},   {"Right", Qt::Key_Right}};

// Steps such as "W-120 Down PgDn*3": W and an angle turn the wheel over the area; a name presses
// that key; *n repeats.
void perform(HelpWindow& window, const QString& steps) {
    for (const QString& step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = step.split(QLatin1Char('*'));
        const int times = parts.size() > 1 ? parts[1].toInt() : 1;
        for (int i = 0; i < times; ++i) {
            // No name in Keys begins with W, so the first letter is enough to tell a turn from a
            // key: "W-120" leaves -120 after mid(1).
            if (parts[0].startsWith(QLatin1Char('W'))) {
                turnWheel(window, QPoint(300, 300), parts[0].mid(1).toInt());
            } else {
                QVERIFY2(Keys.contains(parts[0]), qPrintable(parts[0]));
                QTest::keyClick(window.windowHandle(), Keys.value(parts[0]));
            }
        }
    }
}

// Ten pages 920 apart, the last one 900 high, make a strip of 9 * 920 + 900 = 9180 rows; less the
// 550 rows of the area that leaves 8630.
constexpr qint64 Bottom = -8630; // the last page's bottom at the bottom of the area

} // namespace

class HelpKeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Qt Test runs this before each test function and each data row, so no row inherits a scroll
    // position or menu state from the one before.
    void init() {
        window = std::make_unique<HelpWindow>(greyPage);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    void cleanup() { window.reset(); }

    void f10OpensThePagesMenu() {
        QMenu* pages = window->menuBar()->actions().value(0)->menu();
        QTest::keyClick(window->windowHandle(), Qt::Key_F10);
        QTRY_COMPARE(QApplication::activePopupWidget(), pages);
        // "Anterior" is greyed on page 1: Return chooses the first item that can be chosen.
        QCOMPARE(pages->activeAction()->text(), QStringLiteral("Siguiente"));
        // The open popup would still take the input, so it is closed, and seen closed, before the
        // window goes.
        QTest::keyClick(pages, Qt::Key_Escape);
        QTRY_VERIFY(!pages->isVisible());
    }

    void wheelAndKeysMoveThePages_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<qint64>("stripTop");
        QTest::addColumn<int>("page");
        QTest::addColumn<MenuState>("state");
        // Scrolling leaves the current page alone, so rows without End expect the state of page 1
        // even at the foot of the strip; End moves to page 10 and flips all four flags.
        const MenuState onFirst{false, true, false, true};
        const MenuState onLast{true, false, true, false};
        QTest::newRow("a notch down") << "W-120" << qint64(-60) << 1 << onFirst;
        QTest::newRow("three down, one up") << "W-120*3 W120" << qint64(-120) << 1 << onFirst;
        // An angle unit is worth half a pixel: eight turns of 15 make 120, the same 60 pixels as
        // one notch.
        QTest::newRow("touchpad: eight small turns") << "W-15*8" << qint64(-60) << 1 << onFirst;
        // Nine units are 4.5 pixels, of which 4 whole ones have moved; the remainder must be
        // carried, as no single turn here reaches a whole pixel.
        QTest::newRow("touchpad: turns below a pixel add up")
            << "W-1*9" << qint64(-4) << 1 << onFirst;
        QTest::newRow("notch up at the top") << "W120" << qint64(0) << 1 << onFirst;
        QTest::newRow("arrow down") << "Down" << qint64(-20) << 1 << onFirst;
        QTest::newRow("arrows down and up") << "Down*3 Up" << qint64(-40) << 1 << onFirst;
        QTest::newRow("arrow up at the top") << "Up" << qint64(0) << 1 << onFirst;
        QTest::newRow("sideways arrows") << "Down Left Right" << qint64(-20) << 1 << onFirst;
        QTest::newRow("page down") << "PgDn" << qint64(-550) << 1 << onFirst;
        QTest::newRow("page down, page up") << "PgDn*2 PgUp" << qint64(-550) << 1 << onFirst;
        QTest::newRow("page up past the top") << "Down PgUp" << qint64(0) << 1 << onFirst;
        QTest::newRow("page down past the bottom") << "PgDn*16" << Bottom << 1 << onFirst;
        QTest::newRow("wheel at the bottom") << "PgDn*16 W-120" << Bottom << 1 << onFirst;
        QTest::newRow("up from the bottom") << "PgDn*16 Up" << Bottom + 20 << 1 << onFirst;
        // End puts the top of page 10 at the top of the area, 9 * 920 = 8280, which is 350 rows
        // short of Bottom; PgDn in the next row is stopped after that rest.
        QTest::newRow("End is Fin") << "End" << qint64(-8280) << 10 << onLast;
        QTest::newRow("End, then below the last page") << "End PgDn" << Bottom << 10 << onLast;
        QTest::newRow("End, arrow up") << "End Up" << qint64(-8260) << 10 << onLast;
        QTest::newRow("Home is Inicio, also on page 1")
            << "PgDn*3 Home" << qint64(0) << 1 << onFirst;
        QTest::newRow("End, Home") << "End Home" << qint64(0) << 1 << onFirst;
    }

    void wheelAndKeysMoveThePages() {
        QFETCH(QString, steps);
        QFETCH(qint64, stripTop);
        QFETCH(int, page);
        QFETCH(MenuState, state);
        perform(*window, steps);
        QCOMPARE(window->stripTop(), stripTop);
        QCOMPARE(window->currentPage(), page);
        QCOMPARE(menuState(*window), state);
        static const QImage strip = testsupport::stripOf(greyPage);
        QCOMPARE(testsupport::shownPixels(window->pageArea()), expectedView(strip, stripTop));
    }

    // The caption names the page under a pointer that stays put while the pages move under it.
    void captionNamesThePageNowUnderThePointer() {
        QTest::mouseMove(window->windowHandle(),
                         window->pageArea().mapTo(window.get(), QPoint(300, 500)));
        QCOMPARE(window->windowTitle(), QStringLiteral("AYUDA Pagina 1"));
        QTest::keyClick(window->windowHandle(), Qt::Key_PageDown); // 1050 down the strip
        QCOMPARE(window->windowTitle(), QStringLiteral("AYUDA Pagina 2"));
        QTest::keyClick(window->windowHandle(), Qt::Key_PageUp);
        QCOMPARE(window->windowTitle(), QStringLiteral("AYUDA Pagina 1"));
        for (int i = 0; i < 8; ++i) {
            turnWheel(*window, QPoint(300, 500), -120); // 980 down the strip
        }
        QCOMPARE(window->windowTitle(), QStringLiteral("AYUDA Pagina 2"));
        // Menu commands leave the caption alone, as before.
        QTest::keyClick(window->windowHandle(), Qt::Key_End);
        QCOMPARE(window->windowTitle(), QStringLiteral("AYUDA Pagina 2"));
    }

    void captionWaitsForAPointerOverTheArea() {
        // No pointer has entered the area yet, so there is no page to name.
        QTest::keyClick(window->windowHandle(), Qt::Key_PageDown);
        QCOMPARE(window->windowTitle(), QStringLiteral("AYUDA"));
        QTest::mouseMove(window->windowHandle(),
                         window->pageArea().mapTo(window.get(), QPoint(300, 10)));
        QCOMPARE(window->windowTitle(), QStringLiteral("AYUDA Pagina 1"));
        // With the pointer gone, the second PgDn moves the strip to -1100. The old point at row 10
        // would now lie on page 2, as 1110 is past 920, but the caption stays.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&window->pageArea(), &leave);
        QTest::keyClick(window->windowHandle(), Qt::Key_PageDown);
        QCOMPARE(window->windowTitle(), QStringLiteral("AYUDA Pagina 1"));
    }

    // A drag may still pull the pages past the ends; the next key brings them back inside.
    void keysBringADraggedStripBackInside() {
        const auto at = [this](QPoint inArea) {
            return window->pageArea().mapTo(window.get(), inArea);
        };
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at({100, 10}));
        QTest::mouseMove(window->windowHandle(), at({100, 310}));
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at({100, 310}));
        QCOMPARE(window->stripTop(), 300);
        // The drag from row 10 to 310 left the strip at 300. Down by itself would give 280, still
        // outside; the key also clamps, so the result is 0.
        QTest::keyClick(window->windowHandle(), Qt::Key_Down);
        QCOMPARE(window->stripTop(), 0);
    }

private:
    std::unique_ptr<HelpWindow> window;
};

QTEST_MAIN(HelpKeyboardTest)
#include "tst_helpview_keyboard.moc"
