/*
 * Drives a real help window with menu commands and pointer input, then compares its title, strip
 * position, menu state and painted pixels with expected ones. The strip is the column of ten
 * pages. Its top is held in area coordinates, so page p begins at stripTop + (p - 1) * 920: 900
 * rows of page and 20 of gap. Most tests use the window that init() builds on pages decoded once,
 * and compare with a strip composed from the same pages. The drag through all pages builds its own
 * window on the embedded images instead, and the last tests start the helpview program as a
 * separate process.
 */
#include "helpview/helpids.h"
#include "helpview/helpwindow.h"
#include "helpview/pagearea.h"
#include "helpviewsupport.h"
#include "startup/startup.h"
#include "support.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

using namespace quelvara;
using testsupport::expectedView;
using testsupport::menuState;
using testsupport::MenuState;
using testsupport::pagePicture;
using testsupport::shownPixels;

namespace {

// The pages decoded once for the whole run; the strip asks for them from several threads.
QImage cachedPage(int page) {
    // A function-local static is initialised once even when several threads arrive together: the
    // first one decodes and the others wait. After that the list is only read, so no lock is
    // needed.
    static const QList<QImage> pages = [] {
        QList<QImage> decoded;
        for (int number = FirstPage; number <= LastPage; ++number) {
            decoded << loadPageImage(number);
        }
        return decoded;
    }();
    // value() gives a null image for a page outside the range, where operator[] would be out of
    // bounds.
    return pages.value(page - FirstPage);
}

// Composes the strip on first use and hands out a reference to the same image afterwards, so that
// comparing a view does not build ten pages again.
const QImage& cachedStrip() {
    static const QImage strip = testsupport::stripOf(cachedPage);
    return strip;
}

// Input through the window, as the window system delivers it: a press grabs the pointer for the
// page area, so moves and the release reach it also outside it.
class Pointer {
public:
    // Keeps only a reference, so the window must outlive the pointer. The window must also have
    // been shown, because windowHandle() is null until the native window exists.
    explicit Pointer(HelpWindow& window) : window(window) {}

    // Events go to the native window, not straight to the page area, so Qt's own delivery and
    // pointer grab are tested too.
    void press(QPoint inArea) { QTest::mousePress(handle(), Qt::LeftButton, {}, toWindow(inArea)); }
    void move(QPoint inArea) { QTest::mouseMove(handle(), toWindow(inArea)); }
    void release(QPoint inArea) {
        QTest::mouseRelease(handle(), Qt::LeftButton, {}, toWindow(inArea));
    }
    // Makes the whole way in a single move. The release is at the point of that move, so it adds
    // no distance.
    void drag(QPoint from, QPoint to) {
        press(from);
        move(to);
        release(to);
    }

private:
    QWindow* handle() const { return window.windowHandle(); }
    // Tests give points in page area coordinates. The area lies below the menu bar and 5 pixels in
    // from the client's edges, so each point is shifted before it goes to the window; points
    // outside the area, negative ones too, are shifted alike.
    QPoint toWindow(QPoint inArea) const { return window.pageArea().mapTo(&window, inArea); }

    HelpWindow& window;
};

// Notes, as each release reaches the page area, whether a drag was going on until then.
class ReleaseWatcher : public QObject {
public:
    explicit ReleaseWatcher(HelpWindow& window) : window(window) {
        // Qt calls the filter installed last first, so the watcher has to be made after the window
        // has installed its own.
        window.pageArea().installEventFilter(this); // runs before the window's own filter
    }
    QList<bool> draggingAtRelease;

protected:
    // Reads the state before the window handles the release, which is what ends the drag.
    // Returning false lets the event go on to the window; true would swallow it and leave the drag
    // running.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease)
            draggingAtRelease << window.dragging();
        return false;
    }

private:
    HelpWindow& window;
};

QString helpviewBinary() {
    return QStringLiteral(QUELVARA_HELPVIEW_PATH);
}

// Environment for a child process that must not find the session of whoever runs the tests.
// QT_QPA_PLATFORM goes as well, since a test run often sets it and the child would inherit it.
// HOME and the config folder point into the given folder, which keeps the user's own settings out
// of the result.
QProcessEnvironment withoutDisplay(const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        env.remove(QString::fromLatin1(name));
    }
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    return env;
}

} // namespace

// Tests of the window and of the program. QtTest calls init() and cleanup() around each test
// function and around each data row, so no row sees the strip position or page left by another.
class HelpWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The message hook is replaced by one that collects texts, so an unexpected message shows up
    // in a list instead of opening a box that waits for a click. Pointer input needs the window
    // exposed, hence the wait; if it fails, QtTest skips the test body.
    void init() {
        window = std::make_unique<HelpWindow>(cachedPage);
        messages.clear();
        window->message = [this](QWidget*, const QString& text) { messages << text; };
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    // Runs after a failed test too, so a window left in the middle of a drag does not reach the
    // next one.
    void cleanup() { window.reset(); }

    void startsOnPageOneFromItsTop() {
        QCOMPARE(window->windowTitle(), QStringLiteral("AYUDA"));
        QCOMPARE(window->currentPage(), 1);
        QCOMPARE(window->stripTop(), 0);
        QVERIFY(!window->dragging());
        // On page 1 the two commands that lead back are off and the two that lead on are on; page
        // 10 has the reverse.
        QCOMPARE(menuState(*window), (MenuState{false, true, false, true}));
        const QImage shown = shownPixels(window->pageArea());
        QCOMPARE(shown, expectedView(cachedStrip(), 0));
        // Compares with the page itself as well, so that an error in the composed strip cannot
        // hide one in the window. The area is 550 rows high and page 1 has 900, so nothing but
        // page 1 is in view.
        QCOMPARE(shown.copy(0, 0, 794, 550),
                 cachedPage(1).convertToFormat(QImage::Format_RGB32).copy(0, 0, 794, 550));
    }

    void hasItsFrameAndPageArea() {
        const Qt::WindowFlags flags = window->windowHandle()->flags();
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(window->windowIcon().availableSizes().contains(QSize(48, 48)));
        QVERIFY(window->minimumSize() != window->maximumSize()); // a sizing frame

        const QWidget* client = window->centralWidget();
        QCOMPARE(client->geometry().top(), window->menuBar()->height());
        // The page area of 850 x 550 with 5 pixels on each side.
        QCOMPARE(client->size(), QSize(860, 560));
        const PageArea* area = window->findChild<PageArea*>(QStringLiteral("1001"));
        QCOMPARE(area, &window->pageArea());
        QCOMPARE(area->geometry(), QRect(5, 5, 850, 550));
        // Without mouse tracking the area gets moves only while a button is down, and the caption
        // could not follow a free pointer.
        QVERIFY(area->hasMouseTracking());

        // Smaller than the page area, then larger: the area neither shrinks nor moves nor grows
        // with the window.
        window->resize(600, 300);
        QCOMPARE(area->geometry(), QRect(5, 5, 850, 550));
        window->resize(1200, 900);
        QCOMPARE(area->geometry(), QRect(5, 5, 850, 550));
    }

    void pageAreaShowsThePagesWithAWhiteBand() {
        window->onCommand(NextPageCommand);
        const QImage shown =
            window->pageArea().grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), QSize(850, 550));
        QCOMPARE(shown, expectedView(cachedStrip(), -920));
        // Pages are 794 wide in an area of 850, which leaves 56 columns to the right. With page 2
        // at the top, no gap between pages comes into the 550 rows compared.
        QImage band(56, 550, QImage::Format_RGB32);
        band.fill(Qt::white);
        QCOMPARE(shown.copy(794, 0, 56, 550), band);
    }

    void pagesMenuHasItsItems() {
        const QList<QAction*> menus = window->menuBar()->actions();
        QCOMPARE(menus.size(), 1);
        QCOMPARE(menus[0]->text(), QStringLiteral("Paginas"));
        const QList<QAction*> items = menus[0]->menu()->actions();
        QCOMPARE(items.size(), 5);
        QVERIFY(items[2]->isSeparator());
        const QList<std::pair<int, QString>> expected{{0, QStringLiteral("Anterior")},
                                                      {1, QStringLiteral("Siguiente")},
                                                      {3, QStringLiteral("Inicio")},
                                                      {4, QStringLiteral("Fin")}};
        // The four command ids are consecutive and in the order of the menu items. The separator
        // at position 2 takes no id, so Inicio at position 3 has the third one.
        int id = PreviousPageCommand;
        for (const auto& [position, text] : expected) {
            QAction* item = items[position];
            QCOMPARE(item->text(), text);
            QCOMPARE(item->objectName(), QString::number(id));
            QCOMPARE(item->data().toInt(), id);
            QVERIFY(item->isIconVisibleInMenu());
            QVERIFY(item->icon().availableSizes().contains(QSize(16, 16)));
            ++id;
        }
        // Goes through the actions themselves, which shows that they are connected to the window;
        // other tests call onCommand() directly.
        items[4]->trigger();
        QCOMPARE(window->currentPage(), 10);
        items[0]->trigger();
        QCOMPARE(window->currentPage(), 9);
    }

    void menuCommandsMoveByWholePages_data() {
        QTest::addColumn<QList<int>>("commands");
        QTest::addColumn<int>("page");
        QTest::addColumn<MenuState>("state");
        // From page 1, nine steps reach page 10, the last. A tenth changes nothing.
        const QList<int> nineTimesNext(9, NextPageCommand);
        QTest::newRow("Anterior on page 1")
            << QList<int>{PreviousPageCommand} << 1 << MenuState{false, true, false, true};
        QTest::newRow("Siguiente")
            << QList<int>{NextPageCommand} << 2 << MenuState{true, true, true, true};
        QTest::newRow("Siguiente nine times")
            << nineTimesNext << 10 << MenuState{true, false, true, false};
        QTest::newRow("Siguiente ten times") << nineTimesNext + QList<int>{NextPageCommand} << 10
                                             << MenuState{true, false, true, false};
        QTest::newRow("Siguiente nine times, Anterior")
            << nineTimesNext + QList<int>{PreviousPageCommand} << 9
            << MenuState{true, true, true, true};
        QTest::newRow("Fin") << QList<int>{LastPageCommand} << 10
                             << MenuState{true, false, true, false};
        QTest::newRow("Fin, Anterior") << QList<int>{LastPageCommand, PreviousPageCommand} << 9
                                       << MenuState{true, true, true, true};
        QTest::newRow("Fin, Inicio") << QList<int>{LastPageCommand, FirstPageCommand} << 1
                                     << MenuState{false, true, false, true};
    }

    void menuCommandsMoveByWholePages() {
        QFETCH(QList<int>, commands);
        QFETCH(int, page);
        QFETCH(MenuState, state);
        for (int id : commands) {
            window->onCommand(id); // also where the menu would not let it through
        }
        QCOMPARE(window->currentPage(), page);
        // Page 1 gives 0, page 2 gives -920 and page 10 gives -8280.
        QCOMPARE(window->stripTop(), -(page - 1) * 920);
        QCOMPARE(menuState(*window), state);
        QCOMPARE(shownPixels(window->pageArea()), expectedView(cachedStrip(), window->stripTop()));
        QCOMPARE(window->windowTitle(), QStringLiteral("AYUDA")); // only the pointer names pages
        // Stepping past either end is silent, unlike goToPage() with a page that does not exist.
        QVERIFY(messages.isEmpty());
    }

    // The expected page is (y - stripTop) / 920 + 1 with the division truncated towards zero. At y
    // 81 with the strip at 1000, -919 / 920 is 0 and the page is 1; at y 80, -920 / 920 is -1 and
    // the page is 0. Page 1 is therefore named for up to 919 rows above the strip, and numbers
    // below 1 are not held back.
    void captionNamesThePageUnderThePointer_data() {
        QTest::addColumn<int>("pullDown"); // how far the pages are dragged down first
        QTest::addColumn<int>("y");
        QTest::addColumn<QString>("caption");
        QTest::newRow("top of page 1") << 0 << 0 << "AYUDA Pagina 1";
        QTest::newRow("bottom of the area") << 0 << 549 << "AYUDA Pagina 1";
        QTest::newRow("919 above the strip") << 1000 << 81 << "AYUDA Pagina 1";
        QTest::newRow("920 above the strip") << 1000 << 80 << "AYUDA Pagina 0";
        QTest::newRow("1839 above the strip") << 1839 << 0 << "AYUDA Pagina 0";
        QTest::newRow("1840 above the strip") << 1900 << 60 << "AYUDA Pagina -1";
    }

    void captionNamesThePageUnderThePointer() {
        QFETCH(int, pullDown);
        QFETCH(int, y);
        QFETCH(QString, caption);
        Pointer pointer(*window);
        if (pullDown != 0) {
            // Starts on the strip's top row, so the pages follow by exactly pullDown. Most of
            // these distances end below the area, where the press still holds the pointer.
            pointer.drag(QPoint(100, 0), QPoint(100, pullDown));
            QCOMPARE(window->stripTop(), pullDown);
        }
        pointer.move(QPoint(300, y));
        QCOMPARE(window->windowTitle(), caption);
    }

    void dragUpByFourHundredNamesTheNextPage() {
        Pointer pointer(*window);
        pointer.move(QPoint(100, 549));
        QCOMPARE(window->windowTitle(), QStringLiteral("AYUDA Pagina 1"));
        pointer.press(QPoint(100, 549));
        QVERIFY(window->dragging());
        QCOMPARE(window->pageArea().cursor().shape(), Qt::CrossCursor);
        pointer.move(QPoint(100, 149));
        // Named before the pages moved: 149 on the unmoved strip.
        QCOMPARE(window->windowTitle(), QStringLiteral("AYUDA Pagina 1"));
        QCOMPARE(window->stripTop(), -400);
        QCOMPARE(shownPixels(window->pageArea()), expectedView(cachedStrip(), -400));
        pointer.release(QPoint(100, 149));
        QVERIFY(!window->dragging());
        QCOMPARE(window->pageArea().cursor().shape(), Qt::ArrowCursor);

        pointer.move(QPoint(100, 549));
        // Row 549 of the area is now 549 + 400 = 949 on the strip, past the 920 where page 2
        // begins.
        QCOMPARE(window->windowTitle(), QStringLiteral("AYUDA Pagina 2"));
        QCOMPARE(window->stripTop(), -400); // moves without a button drag nothing
        // Dragging leaves the current page alone, even when another page is under the pointer.
        QCOMPARE(window->currentPage(), 1);

        // The menu moves from the page last chosen, back to a page top.
        window->onCommand(NextPageCommand);
        // Next counts from current page 1, not from what is in view, so the strip goes to page 2's
        // top at -920 and the dragged 400 are dropped.
        QCOMPARE(window->stripTop(), -920);
        QCOMPARE(window->windowTitle(), QStringLiteral("AYUDA Pagina 2"));
    }

    // The start of page 2 at 920 lies between the two readings of the same move, 900 and 950, so
    // the caption tells which strip position was used.
    void captionIsWrittenBeforeTheDragMovesThePages() {
        Pointer pointer(*window);
        pointer.drag(QPoint(100, 500), QPoint(100, 0));
        QCOMPARE(window->stripTop(), -500);
        pointer.press(QPoint(100, 450));
        pointer.move(QPoint(100, 400)); // 900 down the strip before the move, 950 after it
        QCOMPARE(window->stripTop(), -550);
        QCOMPARE(window->windowTitle(), QStringLiteral("AYUDA Pagina 1"));
        pointer.move(QPoint(101, 400)); // sideways: the pages stay, the caption catches up
        QCOMPARE(window->stripTop(), -550);
        QCOMPARE(window->windowTitle(), QStringLiteral("AYUDA Pagina 2"));
        pointer.release(QPoint(101, 400));
    }

    // Both edges count as on the strip. The pages fill columns 0 to 793, yet a press at x = 794
    // still drags; with the strip pulled down to 200, row 200 drags and row 199 does not.
    void pressOffTheStripStartsNoDrag_data() {
        QTest::addColumn<int>("pullDown");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("drags");
        QTest::newRow("x = 794, the strip's last column") << 0 << QPoint(794, 100) << true;
        QTest::newRow("x = 800, the white band") << 0 << QPoint(800, 100) << false;
        QTest::newRow("on the strip's top edge") << 200 << QPoint(100, 200) << true;
        QTest::newRow("above the strip") << 200 << QPoint(100, 199) << false;
    }

    void pressOffTheStripStartsNoDrag() {
        QFETCH(int, pullDown);
        QFETCH(QPoint, at);
        QFETCH(bool, drags);
        Pointer pointer(*window);
        if (pullDown != 0) {
            pointer.drag(QPoint(100, 0), QPoint(100, pullDown));
        }
        pointer.press(at);
        QCOMPARE(window->dragging(), drags);
        pointer.move(at + QPoint(0, 50));
        // The pointer moves 50 down in either case, and the strip follows only if the press began
        // a drag.
        QCOMPARE(window->stripTop(), pullDown + (drags ? 50 : 0));
        QCOMPARE(window->pageArea().cursor().shape(), drags ? Qt::CrossCursor : Qt::ArrowCursor);
        pointer.release(at + QPoint(0, 50));
    }

    void secondPressOfADoublePressStartsADrag() {
        // A quick double press reaches the area as press, release, double-click, release.
        ReleaseWatcher watcher(*window);
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {},
                           window->pageArea().mapTo(window.get(), QPoint(100, 300)));
        // One entry per release. The second is true only if the double-click event, which Qt sends
        // in place of the second press, starts a drag as a press does.
        QCOMPARE(watcher.draggingAtRelease, (QList<bool>{true, true}));
        QVERIFY(!window->dragging());
        QCOMPARE(window->pageArea().cursor().shape(), Qt::ArrowCursor);
    }

    void sidewaysDragLeavesTheViewUnchanged() {
        const QImage before = shownPixels(window->pageArea());
        Pointer pointer(*window);
        pointer.press(QPoint(100, 300));
        pointer.move(QPoint(700, 300));
        pointer.move(QPoint(10, 300));
        QVERIFY(window->dragging());
        QCOMPARE(window->stripTop(), 0);
        QCOMPARE(shownPixels(window->pageArea()), before);
        pointer.release(QPoint(10, 300));
    }

    void dragFollowsThePointerOutsideTheArea() {
        Pointer pointer(*window);
        pointer.press(QPoint(100, 100));
        pointer.move(QPoint(100, -300)); // above the window: a negative position, not 65236
        QCOMPARE(window->stripTop(), -400);
        QCOMPARE(window->windowTitle(), QStringLiteral("AYUDA Pagina 1"));
        // Measured from the press at y 100, the strip is at 800 - 100 = 700. The way above the
        // window and back leaves no error behind.
        pointer.move(QPoint(900, 800));
        QCOMPARE(window->stripTop(), 700);
        QCOMPARE(shownPixels(window->pageArea()), expectedView(cachedStrip(), 700));
        pointer.release(QPoint(900, 800));
        QVERIFY(!window->dragging());
        // The release was outside the area and still ended the drag, so this move must not pull
        // the strip back.
        pointer.move(QPoint(100, 100));
        QCOMPARE(window->stripTop(), 700);
    }

    // The embedded pages of each set, dragged through from above the first page to below the
    // last: every view shows what the strip composed from the generator's pictures shows there,
    // and only the pages in view and beside it are kept.
    void dragThroughEveryPageShowsTheStrip_data() {
        QTest::addColumn<int>("scale");
        QTest::newRow("1x") << 1;
        QTest::newRow("2x") << 2;
    }

    void dragThroughEveryPageShowsTheStrip() {
        QFETCH(int, scale);
        const QImage strip =
            testsupport::stripOf([scale](int page) { return pagePicture(page, scale); }, scale);
        // With an empty page source the window takes the embedded images of the given scale, while
        // the expected strip comes from the generator's pictures.
        HelpWindow embedded({}, scale);
        embedded.show();
        QVERIFY(QTest::qWaitForWindowExposed(&embedded));
        Pointer pointer(embedded);
        // Begins with 300 empty rows above page 1, so that the top edge of the strip is passed as
        // well.
        pointer.drag(QPoint(100, 10), QPoint(100, 310));
        QStringList wrong;
        // Until a press below the last page starts no drag.
        for (pointer.press(QPoint(100, 540)); embedded.dragging();
             pointer.press(QPoint(100, 540))) {
            // Twelve moves of 45 rows, so each pass shifts the strip by 540. The first press falls
            // on strip row 540 - 300 = 240, and later ones 540 further each time. Row 8880 is
            // still on page 10 and begins the seventeenth pass; the next press, at row 9420, is
            // below the strip and ends the loop.
            for (int y = 540 - 45; y >= 0; y -= 45) {
                pointer.move(QPoint(100, y));
                const qint64 top = embedded.stripTop();
                if (shownPixels(embedded.pageArea(), scale) != expectedView(strip, top))
                    wrong << QStringLiteral("view at %1").arg(top);
                // Start values for an empty range: if no page is in view, first stays above last
                // and inView is false for every page.
                int first = LastPage + 1;
                int last = 0;
                for (int page = FirstPage; page <= LastPage; ++page) {
                    const qint64 pageTop = top + (page - 1) * 920;
                    // In view means that at least one of the page's 900 rows falls in the area's
                    // 550. With the strip at -900, page 1 ends at row 0 and is out, while page 2
                    // begins at row 20 and is in.
                    if (pageTop < 550 && pageTop + 900 > 0) {
                        first = std::min(first, page);
                        last = page;
                    }
                }
                for (int page = FirstPage; page <= LastPage; ++page) {
                    const bool inView = page >= first && page <= last;
                    const bool near = page >= first - 1 && page <= last + 1;
                    const bool kept = embedded.pageCache().isKept(page);
                    // A page in view must be kept, and a page further than one from the view must
                    // not be. A direct neighbour may be either. The range test leaves out the
                    // second rule when no page is in view, as no page then counts as near.
                    if ((inView && !kept) || (kept && !near && first <= last))
                        wrong << QStringLiteral("page %1 at %2").arg(page).arg(top);
                }
            }
            pointer.release(QPoint(100, 0));
        }
        // Differences are collected over the whole way and the first five are printed, which shows
        // whether one view or a whole stretch is wrong.
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 5).join(QStringLiteral(", "))));
    }

    void goingToAMissingPageShowsAMessage() {
        // Puts the real message box in place of the collecting hook from init().
        window->message = showHelpMessage;
        bool shown = false;
        // Has to be set up before goToPage(), which does not return until the box is closed; the
        // click on Ok closes it. The flag proves that the box came up, since without one none of
        // the checks inside would run.
        whenShown<QMessageBox>([&shown](QMessageBox& box) {
            shown = true;
            QCOMPARE(box.windowTitle(), QStringLiteral("Programador"));
            QCOMPARE(box.text(),
                     QStringLiteral("No puedo ir a la pagina 11\nLa pagina no existe ..."));
            QCOMPARE(box.icon(), QMessageBox::NoIcon);
            QCOMPARE(box.standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
            box.button(QMessageBox::Ok)->click();
        });
        const QImage before = shownPixels(window->pageArea());
        window->goToPage(11);
        QVERIFY(shown);
        QCOMPARE(window->stripTop(), 0);
        QCOMPARE(shownPixels(window->pageArea()), before);

        QString said;
        window->message = [&said](QWidget*, const QString& text) { said = text; };
        window->goToPage(10);
        QVERIFY(said.isEmpty());
        QCOMPARE(window->stripTop(), -8280);
        QCOMPARE(window->currentPage(), 1); // goToPage is not the menu
        window->goToPage(12);
        // The hook gets the text with \r\n, while the box above showed the same kind of text with
        // a plain \n: the conversion belongs to showHelpMessage, not to goToPage().
        QCOMPARE(said, QStringLiteral("No puedo ir a la pagina 12\r\nLa pagina no existe ..."));
        // A refused page leaves the strip where the last successful call put it.
        QCOMPARE(window->stripTop(), -8280);
    }

    // The variable is written as NAME=value and is the one display setting the child gets; an
    // empty one leaves it with none.
    void programWithoutDisplaySaysSoAndFails_data() {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("message");
        QTest::newRow("none") << QString() << noGraphicalSessionMessage(QStringLiteral("helpview"));
        QTest::newRow("X11 not answering")
            << QStringLiteral("DISPLAY=:97")
            << unreachableDisplayMessage(QStringLiteral("helpview"), QStringLiteral(":97"));
        QTest::newRow("stale Wayland socket")
            << QStringLiteral("WAYLAND_DISPLAY=stale-0")
            << unreachableDisplayMessage(QStringLiteral("helpview"), QStringLiteral("stale-0"));
    }
    void programWithoutDisplaySaysSoAndFails() {
        QFETCH(QString, variable);
        QFETCH(QString, message);
        // Declared before the process, so that the folder is removed only after the process object
        // is gone.
        QTemporaryDir home;
        QProcess helpview;
        QProcessEnvironment env = withoutDisplay(home.path());
        // Wayland clients look for a socket by name in this folder. Set for all rows, it also
        // keeps the child away from the session's real sockets.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), testsupport::staleWaylandSocketFolder(home));
        // Splits at the first equals sign: DISPLAY=:97 gives the name DISPLAY and the value :97.
        if (!variable.isEmpty())
            env.insert(variable.section(QLatin1Char('='), 0, 0),
                       variable.section(QLatin1Char('='), 1));
        helpview.setProcessEnvironment(env);
        helpview.start(helpviewBinary(), QStringList{});
        QVERIFY2(helpview.waitForStarted(), qPrintable(helpview.errorString()));
        QVERIFY(helpview.waitForFinished(10000));
        // Qt aborts the process when it cannot load a platform, which would be a crash exit. A
        // normal exit with code 1 shows that the program noticed the lack of a display itself.
        QCOMPARE(helpview.exitStatus(), QProcess::NormalExit);
        QCOMPARE(helpview.exitCode(), 1);
        // Compares all of the error output, so an extra line from Qt fails the test too.
        QCOMPARE(QString::fromUtf8(helpview.readAllStandardError()), message + QLatin1Char('\n'));
    }

    // Qt's own options would pick a platform that does not exist and abort the start.
    void programRunsOnTheOffscreenPlatformIgnoringItsCommandLine() {
        QTemporaryDir home;
        QProcess helpview;
        QProcessEnvironment env = withoutDisplay(home.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        helpview.setProcessEnvironment(env);
        helpview.start(helpviewBinary(), {QStringLiteral("-platform"), QStringLiteral("nowhere")});
        QVERIFY2(helpview.waitForStarted(), qPrintable(helpview.errorString()));
        // Here the timeout is the good outcome: a program that took the options would have ended
        // within the three seconds, and its error output is then printed.
        QVERIFY2(!helpview.waitForFinished(3000), helpview.readAllStandardError().constData());
        QCOMPARE(helpview.state(), QProcess::Running);
        // The program would run until its window is closed, so it is killed, and waited for so
        // that the process object is not destroyed while the child still runs.
        helpview.kill();
        helpview.waitForFinished();
    }

private:
    // Made in init() and not with the test object, so that each test gets a new one.
    std::unique_ptr<HelpWindow> window;
    // Texts the window has passed to its message hook since init().
    QStringList messages;
};

// Creates the QApplication, without which no widget can be made, and then runs the tests.
QTEST_MAIN(HelpWindowTest)
#include "tst_helpview_window.moc"
