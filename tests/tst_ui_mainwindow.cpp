/*
 * Tests the editor's main window from two sides: in-process, by building MainWindow objects and
 * reading their state, caption and painted pixels, and from outside, by starting the built editor
 * as a child process and watching its exit, error output and folders. In-process tests answer
 * dialogs and message boxes by replacing the window's function members or by typing into the real
 * dialog. Slots with a _data partner run once per row it adds. Tests that depend on environment
 * variables change them through a scope object or give the child a set of its own, so later tests
 * find them as they were.
 */
#include "startup/startup.h"
#include "support.h"
#include "ui/commandids.h"
#include "ui/controls/dialogrunner.h"
#include "ui/drawingarea.h"
#include "ui/mainwindow.h"
#include "ui/programfolder.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>
#include <QWindow>
#include <QtTest>
#include <csignal>

using namespace quelvara;

namespace {

// QRgb is 0xAARRGGBB. An RGB32 image reads back with alpha 0xFF, so the expected values need it
// too or no comparison would match.
constexpr QRgb WhitePixel = 0xFFFFFFFF;
constexpr QRgb RedPixel = 0xFFFF0000;

// Sets or removes environment variables for the scope, then puts back what was there.
class EnvironmentScope {
public:
    // The old value has to be saved before qputenv overwrites it. The name is kept as a bare
    // pointer until the destructor runs, so pass a literal or something else that outlives the
    // scope.
    void set(const char* name, const QByteArray& value) {
        remember(name);
        qputenv(name, value);
    }
    void unset(const char* name) {
        remember(name);
        qunsetenv(name);
    }
    // A saved value is written back; an empty optional means the variable did not exist, so it is
    // removed rather than left set to an empty string.
    ~EnvironmentScope() {
        for (const auto& [name, value] : saved) {
            if (value) {
                qputenv(name, *value);
            } else {
                qunsetenv(name);
            }
        }
    }

private:
    // qgetenv gives an empty array both for an unset variable and for one set to nothing. The
    // separate "is set" check keeps the two apart, so that HOME="" and no HOME are each restored
    // as they were.
    void remember(const char* name) {
        saved.emplace_back(name, qEnvironmentVariableIsSet(name)
                                     ? std::optional<QByteArray>(qgetenv(name))
                                     : std::nullopt);
    }
    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved;
};

// The path is a macro that the build has to define as a string literal.
QString editorBinary() {
    return QStringLiteral(QUELVARA_EDITOR_PATH);
}

// The editor's environment with no display and the user's folders pointed at `home`.
QProcessEnvironment isolatedEnvironment(const QString& home) {
    // Starts from a copy of the test run's own variables, so library paths and the like still
    // reach the child. The display variables are taken out so that a test fails or starts
    // according only to what it adds itself.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        env.remove(QString::fromLatin1(name));
    }
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    return env;
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Test mode moves the standard locations of this process to a .qttest folder under HOME.
        // It does not reach child processes; those are kept apart by their XDG variables instead.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(folder.isValid());
    }

    void startsAsAnEmptyEditor() {
        MainWindow window(folder.path() + QLatin1Char('/'));
        QCOMPARE(window.windowTitle(), QStringLiteral("Horario"));
        QCOMPARE(window.core().hasTable(), false);
        QCOMPARE(window.core().leftMouseMode, EditCell);
        QCOMPARE(window.core().rightMouseMode, CaptureColor);
        QCOMPARE(window.core().favouritesOpen, false);
        QVERIFY(window.core().workName().empty());
        QCOMPARE(window.core().programFolder(), folder.path() + QLatin1Char('/'));
        QCOMPARE(window.core().timetable().lineColor, Black);
        QCOMPARE(window.core().timetable().lineThickness, 1);
        QCOMPARE(window.core().cellEditState().committed, CellEditState{}.committed);
    }

    void hasTheFixedWindowFrame() {
        MainWindow window(folder.path() + QLatin1Char('/'));
        // The window has not been shown yet, and a widget has no windowHandle until its native
        // window is created. This therefore also checks that the constructor creates it, and the
        // flags are read from that native window, not from the widget.
        QVERIFY(window.windowHandle());
        const Qt::WindowFlags flags = window.windowHandle()->flags();
        QVERIFY(flags.testFlag(Qt::Window));
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

        const QImage icon(QStringLiteral(":/quelvara.png"));
        QCOMPARE(icon.size(), QSize(48, 48));
        QCOMPARE(icon.depth(), 32);
        QVERIFY(icon.hasAlphaChannel());
        QVERIFY(window.windowIcon().availableSizes().contains(QSize(48, 48)));
    }

    void placesTheDrawingAreaBelowTheMenuBar() {
        MainWindow window(folder.path() + QLatin1Char('/'));
        // Position and size are read only after the window is exposed, when the layout has run and
        // the menu bar has its real height.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.size(), QSize(1000, 570));
        // Equal minimum and maximum sizes mean the user cannot resize the window.
        QCOMPARE(window.minimumSize(), window.maximumSize());

        const DrawingArea* area = window.findChild<DrawingArea*>(QStringLiteral("1001"));
        QVERIFY(area);
        QCOMPARE(area, &window.drawingArea());
        const int menuHeight = window.menuBar()->height();
        QVERIFY(menuHeight > 0);
        QCOMPARE(window.menuBar()->geometry().top(), 0);
        // The area has a margin of 8 at the left and below the menu bar. Its lower end is at 8 +
        // menuHeight + 536, so the check against 570 further down holds only while the menu bar is
        // at most 26 pixels high.
        QCOMPARE(area->mapTo(&window, QPoint(0, 0)), QPoint(8, 8 + menuHeight));
        QCOMPARE(area->size(), QSize(984, 536));
        QVERIFY(area->mapTo(&window, QPoint(0, 536)).y() <= 570);
        // Mouse positions lose the one-pixel border and their fraction. 10.7 becomes 10 and then
        // 9; rounding to the nearest pixel would have given 10.
        QCOMPARE(DrawingArea::innerPosition(QPointF(1, 1)), QPoint(0, 0));
        QCOMPARE(DrawingArea::innerPosition(QPointF(10.7, 20.2)), QPoint(9, 19));
    }

    // Shown white, but its 2 MB of pixels are made only when something is drawn or read.
    void drawingAreaStartsWhite() {
        MainWindow window(folder.path() + QLatin1Char('/'));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The grab must come before the call to image(), because reading the image is what makes
        // the pixels. Grabbing paints the control, and hasPixels() still has to be false
        // afterwards.
        const QImage shown = window.drawingArea().grab().toImage();
        QCOMPARE(shown.pixel(1, 1), WhitePixel);
        // The last inner pixel: the image is 982 x 534 and starts at (1, 1) in the control, so its
        // corner (981, 533) shows at (982, 534).
        QCOMPARE(shown.pixel(982, 534), WhitePixel);
        QCOMPARE(shown.pixel(491, 267), WhitePixel);
        QVERIFY(!window.drawingArea().hasPixels());

        const QImage& image = window.drawingArea().image();
        QVERIFY(window.drawingArea().hasPixels());
        QCOMPARE(image.format(), QImage::Format_RGB32);
        QImage white(982, 534, QImage::Format_RGB32);
        white.fill(Qt::white);
        QCOMPARE(image, white);
    }

    // The whole way a user goes: the menu item, the real dialog with typed counts, "Aceptar".
    void newTableThroughTheMenuAndTheDialog() {
        MainWindow window(folder.path() + QLatin1Char('/'));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        bool typed = false;
        // Registered before the menu item is triggered, since the dialog is already finished with
        // when trigger() returns. The typed flag proves that the handler ran; without it a dialog
        // that did not appear would show up only as a wrong caption.
        whenShown<NewTableDialog>([&typed](NewTableDialog& dialog) {
            QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("11006")), "7");
            QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("11007")), "5");
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("11024")),
                              Qt::LeftButton);
            typed = true;
        });
        window.mainMenu().action(NewTableCommand)->trigger();

        QVERIFY(typed);
        QCOMPARE(window.windowTitle(),
                 QStringLiteral("Ancho : 140 Alto : 106 filas : 5 columnas : 7"));
        QVERIFY(window.mainMenu().action(SaveCommand)->isEnabled());
        const QImage& image = window.drawingArea().image();
        // Seven columns of 140 pixels start at x = 1. The first cell runs from 1 to 140, the
        // second starts at 141, and the last ends at 7 * 140 = 980. The pixels beside these edges
        // must stay white, which also fixes the line thickness at 1.
        for (int x : {1, 140, 141, 980})
            QCOMPARE(image.pixel(x, 50), 0xFF000000);
        for (int x : {0, 2, 139, 981})
            QCOMPARE(image.pixel(x, 50), WhitePixel);
        // The bottom edge of the last row: five rows of 106 from y = 1 end at 530.
        QCOMPARE(image.pixel(70, 530), 0xFF000000);
        QCOMPARE(image.pixel(70, 531), WhitePixel);
    }

    void newTableShowsItsSizeInTheCaption_data() {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("caption");
        QTest::newRow("7 x 5") << 7 << 5 << "Ancho : 140 Alto : 106 filas : 5 columnas : 7";
        // Sizes that do not divide evenly are cut down to whole pixels: 980 / 53 is 18.49 and
        // gives 18, 530 / 21 is 25.24 and gives 25. The 1 x 1 row shows the whole 980 x 530 that
        // is shared out.
        QTest::newRow("53 x 21") << 53 << 21 << "Ancho : 18 Alto : 25 filas : 21 columnas : 53";
        QTest::newRow("1 x 1") << 1 << 1 << "Ancho : 980 Alto : 530 filas : 1 columnas : 1";
    }
    void newTableShowsItsSizeInTheCaption() {
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(QString, caption);
        MainWindow window(folder.path() + QLatin1Char('/'));
        // Stands in for the dialog, so that the command runs through without a window to operate.
        // The choice takes the columns first and then the rows, while the caption names the rows
        // first.
        window.newTableDialog = [&](Timetable&, const CellEditState&, ColorChooser&) {
            return NewTableChoice{true, static_cast<std::int16_t>(columns),
                                  static_cast<std::int16_t>(rows)};
        };
        window.onCommand(NewTableCommand);
        QCOMPARE(window.windowTitle(), caption);
        QCOMPARE(window.core().hasTable(), true);
        QCOMPARE(window.core().timetable().columnCount(), columns);
        QCOMPARE(window.core().timetable().rowCount(), rows);
    }

    // The dialog may change the line settings; the grid is drawn with what it left.
    void newTableDrawsTheGridOnTheDrawingArea() {
        MainWindow window(folder.path() + QLatin1Char('/'));
        const Timetable* seen = nullptr;
        // The handler is given the window's own timetable by reference, not a copy; the address
        // kept in seen proves it. That is why a colour set here reaches both the new cells and the
        // drawn grid.
        window.newTableDialog = [&](Timetable& document, const CellEditState&, ColorChooser&) {
            seen = &document;
            document.lineColor = rgb(255, 0, 0);
            return NewTableChoice{true, 7, 5};
        };
        window.onCommand(NewTableCommand);
        QCOMPARE(seen, &window.core().timetable());
        QCOMPARE(window.core().timetable().cellAt(0, 0).tableLineColor, rgb(255, 0, 0));

        const QImage& image = window.drawingArea().image();
        const int y = 50;
        // Cells of 140 x 106 from (1, 1): each outline ends one pixel before the next edge.
        for (int x : {1, 140, 141, 280, 841, 980}) {
            QCOMPARE(image.pixel(x, y), RedPixel);
        }
        // Neighbours of the edges plus the middle of the first cell. 142 lies just inside the
        // second cell, and 0 and 981 are the image's outer columns, which the grid leaves free.
        for (int x : {0, 2, 70, 139, 142, 979, 981}) {
            QCOMPARE(image.pixel(x, y), WhitePixel);
        }
        QCOMPARE(image.pixel(70, 1), RedPixel);
        QCOMPARE(image.pixel(70, 530), RedPixel);
        QCOMPARE(image.pixel(70, 531), WhitePixel);

        // The control shows that image inside its one-pixel border.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage shown = window.drawingArea().grab().toImage();
        // A pixel (x, y) of the image shows at (x + 1, y + 1) in the control. The corners (0, 0)
        // and (983, 535) of the 984 x 536 control belong to the border, so they must not be white.
        QCOMPARE(shown.pixel(1 + 1, 1 + y), RedPixel);
        QCOMPARE(shown.pixel(1 + 70, 1 + y), WhitePixel);
        QVERIFY(shown.pixel(0, 0) != WhitePixel);
        QVERIFY(shown.pixel(983, 535) != WhitePixel);
    }

    void authorBoxNamesTheMaker() {
        MainWindow window(folder.path() + QLatin1Char('/'));
        QStringList shown;
        // A failing QCOMPARE returns from this lambda only, not from the test. The text is then
        // not added, so the comparison of the list below fails as well.
        window.message = [&](QWidget* parent, const QString& text) {
            QCOMPARE(parent, &window);
            shown << text;
        };
        window.onCommand(AuthorCommand);
        QCOMPARE(shown, QStringList{QStringLiteral(
                            "https://quelvara.example/\r\n\r\n"
                            "Todas tus ideas de programas en una unica Web ...\r\n\r\n"
                            "Visitame !!!\r\n\r\n"
                            "Programa Realizado por quelvara.example")});
    }

    // Ownerless dialogs run in loops of their own; leaving must end those too.
    void leavingEndsTheRunWhileADialogIsOpen_data() {
        QTest::addColumn<bool>("byCloseCommand");
        QTest::newRow("close command") << true;
        QTest::newRow("Salir") << false;
    }
    void leavingEndsTheRunWhileADialogIsOpen() {
        QFETCH(bool, byCloseCommand);
        MainWindow window(folder.path() + QLatin1Char('/'));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QDialog dialog;
        // Starts at -1 because QDialog::Rejected is 0: a runDialog that did not return would
        // otherwise look like a rejected dialog.
        int dialogResult = -1;
        bool dialogWasOpen = false;
        // Both timers fire only once exec() below is running. The first opens the dialog, whose
        // own loop then runs inside the main one; the second fires from within that inner loop,
        // and leaving has to end both.
        QTimer::singleShot(0, &dialog, [&] { dialogResult = runDialog(dialog); });
        QTimer::singleShot(50, &window, [&] {
            dialogWasOpen = dialog.isVisible();
            if (byCloseCommand) {
                window.close();
            } else {
                window.mainMenu().action(ExitCommand)->trigger();
            }
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // If leaving ends only one of the loops, exec() would hang. After five seconds this ends
        // the run with 99, which the comparison with 0 reports as a failure.
        connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        watchdog.start(5000);

        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(dialogWasOpen);
        QCOMPARE(dialogResult, int(QDialog::Rejected));
    }

    // What the toolkit would store (the colour dialog's custom colours) has no place to go.
    void userSettingsAreKeptNowhere() {
        redirectUserSettings();
        // QSettings keeps a separate path for each format, so redirecting one says nothing about
        // the other.
        for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
            QSettings settings(format, QSettings::UserScope, QStringLiteral("QtProject"));
            settings.setValue(QStringLiteral("x"), 1);
            settings.sync();
            // Besides the failed write, the folder that would hold the file must not have been
            // created.
            QCOMPARE(settings.status(), QSettings::AccessError);
            QVERIFY(!QFileInfo::exists(QFileInfo(settings.fileName()).path()));
        }
    }

    // However the editor ends, it leaves nothing in the temporary folder; a start removes the
    // settings folders earlier versions left there, and nothing else.
    void nothingOutlivesTheEditor_data() {
        QTest::addColumn<int>("signal");
        // SIGKILL cannot be caught, so no cleanup code gets to run. This row passes only if the
        // editor has nothing in the temporary folder while it is still running.
        QTest::newRow("SIGKILL") << SIGKILL;
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
        QTest::newRow("SIGINT") << SIGINT;
    }

    void nothingOutlivesTheEditor() {
        QFETCH(int, signal);
        // Declared before the process: if a check fails and the test returns early, the QProcess
        // is destroyed first, which kills the editor before its folders are removed.
        QTemporaryDir home;
        const QString temporary = home.filePath(QStringLiteral("tmp"));
        // Four leftovers: the first holds only a settings file and the helpview one is empty, and
        // both must go. "Quelvara-mine" has a different kind of ending and "Quelvara-Zz99zz"
        // contains a notes folder, and both must stay.
        QVERIFY(QDir().mkpath(temporary + "/Quelvara-Ab12cD"));
        testsupport::writeBytes(temporary + "/Quelvara-Ab12cD/QtProject.conf", "[Qt]\n");
        QVERIFY(QDir().mkpath(temporary + "/helpview-xY34zz"));
        QVERIFY(QDir().mkpath(temporary + "/Quelvara-mine"));
        QVERIFY(QDir().mkpath(temporary + "/Quelvara-Zz99zz/notes"));
        QProcessEnvironment env = isolatedEnvironment(home.path());
        env.insert(QStringLiteral("TMPDIR"), temporary);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Else the toolkit makes a run folder of its own in the temporary folder.
        QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("run"))));
        // Open to the owner alone, as the XDG rules demand of a runtime folder.
        QFile::setPermissions(home.filePath(QStringLiteral("run")), QFileDevice::ReadOwner |
                                                                        QFileDevice::WriteOwner |
                                                                        QFileDevice::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
        QProcess editor;
        editor.setProcessEnvironment(env);
        editor.start(editorBinary(), QStringList{});
        QVERIFY2(editor.waitForStarted(), qPrintable(editor.errorString()));
        // In the order the listing gives: names sort by character code, where "Z" comes before
        // "m".
        const QStringList kept{"Quelvara-Zz99zz", "Quelvara-mine"};
        const auto left = [&] {
            return QDir(temporary).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                             QDir::Name);
        };
        // The editor tidies up at some point during its start, so the folder is polled for up to
        // ten seconds instead of being read once.
        QTRY_COMPARE_WITH_TIMEOUT(left(), kept, 10000);
        QTest::qWait(300); // its window is up
        QCOMPARE(editor.state(), QProcess::Running);
        ::kill(pid_t(editor.processId()), signal);
        QVERIFY(editor.waitForFinished(10000));
        // Compared again after the end, because closing down must neither leave something new nor
        // take away what was kept.
        QCOMPARE(left(), kept);
    }

    // With no home folder the toolkit would make one under "/"; there is none, and the first
    // copy of a changed table says so, once, and writes nothing in the working folder.
    void noHomeMeansNoDataFolder() {
        QTemporaryDir here;
        EnvironmentScope env;
        // Both have to go: XDG_DATA_HOME alone would still name a data folder, and without HOME Qt
        // takes "/" as the home folder.
        env.unset("HOME");
        env.unset("XDG_DATA_HOME");
        QCOMPARE(programFolder(), QString());
        const QString before = QDir::currentPath();
        // No check stands between here and the way back, since a failing one would return from the
        // test and leave the process in a folder about to be deleted.
        QDir::setCurrent(here.path());
        QStringList said;
        {
            // The inner block destroys the core while the working folder is still the temporary
            // one, so a file written by its destructor would be found too.
            EditorCore core{QString()};
            core.whenCopyIsLost([&](const QString& text) { said << text; });
            core.newTable(3, 3);
            core.unsavedKeeper().flush();
            // A second table and a second flush, so that the count of one below shows that the
            // message is not repeated.
            core.newTable(4, 4);
            core.unsavedKeeper().flush();
        }
        QDir::setCurrent(before);
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.front().contains(QStringLiteral("no hay carpeta de datos")),
                 qPrintable(said.front()));
        QCOMPARE(
            QDir(here.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());
    }

    void toolkitSpeaksSpanish() {
        QTranslator translator;
        QVERIFY(installToolkitTranslation(translator));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                 QStringLiteral("Cancelar"));
        // The translator is a local object and the texts are global to the application, so it is
        // taken out again before the next test.
        QCoreApplication::removeTranslator(&translator);
    }

    void programFolderIsThePerUserDataFolder() {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        EnvironmentScope env;
        // Setting HOME is enough: in test mode Qt ignores XDG_DATA_HOME and uses .qttest/share
        // under the home folder.
        env.set("HOME", home.path().toLocal8Bit());
        const QString testName = QCoreApplication::applicationName();
        // The last part of the data path comes from the application name, which in a test run is
        // that of the test program. It is swapped only around the call and put back before any
        // check can return early.
        QCoreApplication::setApplicationName(QString::fromLatin1(ApplicationName));
        const QString folderPath = programFolder();
        QCoreApplication::setApplicationName(testName);

        QCOMPARE(folderPath, home.path() + QStringLiteral("/.qttest/share/Quelvara/"));
        QVERIFY(QFileInfo(folderPath).isDir());
    }

    // "stale-0" is a socket in the run folder that nobody listens on.
    void programRefusesToStartWithoutADisplay_data() {
        // Each row gives the variables to add and the display that the error must name. An empty
        // display stands for the message that there is no graphical session at all.
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<QString>("display");
        const QString none;
        QTest::newRow("none") << QStringList() << none;
        QTest::newRow("X11 not answering") << QStringList{"DISPLAY=:97"} << ":97";
        QTest::newRow("Wayland chosen, no socket")
            << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=wayland-97"} << "wayland-97";
        // The chosen platform decides, not the variables that happen to be set: DISPLAY is ignored
        // here, and the name reported is wayland-0, Wayland's default when none is given.
        QTest::newRow("Wayland chosen, unnamed")
            << QStringList{"QT_QPA_PLATFORM=wayland", "DISPLAY=:97"} << "wayland-0";
        QTest::newRow("stale Wayland socket")
            << QStringList{"WAYLAND_DISPLAY=stale-0"} << "stale-0";
        // With both set, the message names the X11 display, the last one tried, and not the dead
        // socket.
        QTest::newRow("stale Wayland socket, falling back to X11")
            << QStringList{"WAYLAND_DISPLAY=stale-0", "DISPLAY=:97"} << ":97";
        QTest::newRow("no such platform plugin")
            << QStringList{"QT_QPA_PLATFORM=nowhere", "DISPLAY=:97"} << ":97";
    }
    void programRefusesToStartWithoutADisplay() {
        QFETCH(QStringList, variables);
        QFETCH(QString, display);
        const QString name = QStringLiteral("Quelvara");
        const QString message = display.isEmpty() ? noGraphicalSessionMessage(name)
                                                  : unreachableDisplayMessage(name, display);
        QTemporaryDir home;
        QProcess editor;
        QProcessEnvironment env = isolatedEnvironment(home.path());
        // Wayland looks up a relative socket name in this folder, so "stale-0" is found there and
        // "wayland-97" is not. The row's variables go in afterwards and would win over these.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), testsupport::staleWaylandSocketFolder(home));
        // Splits at the first "=" only: "DISPLAY=:97" gives "DISPLAY" and ":97", and any further
        // "=" would stay in the value.
        for (const QString& variable : variables)
            env.insert(variable.section(QLatin1Char('='), 0, 0),
                       variable.section(QLatin1Char('='), 1));
        editor.setProcessEnvironment(env);
        editor.start(editorBinary(), QStringList{});
        QVERIFY2(editor.waitForStarted(), qPrintable(editor.errorString()));
        QVERIFY(editor.waitForFinished(10000));
        // When Qt itself cannot load a platform it aborts, which counts as a crash. A normal exit
        // with code 1 shows that the editor noticed first and left by itself.
        QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
        QCOMPARE(editor.exitCode(), 1);
        // Only our line: none of the toolkit's English before it.
        const QString error = QString::fromUtf8(editor.readAllStandardError());
        QCOMPARE(error, message + QLatin1Char('\n'));
        // An installed editor has no run.sh beside it.
        QVERIFY(!error.contains(QLatin1String("run.sh")) && !error.contains(QLatin1String("xvfb")));
    }

    // Qt's own options would pick a platform that does not exist and abort the start.
    void programRunsOnTheOffscreenPlatformIgnoringItsCommandLine() {
        QTemporaryDir home;
        QProcess editor;
        QProcessEnvironment env = isolatedEnvironment(home.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        editor.setProcessEnvironment(env);
        editor.start(editorBinary(), {QStringLiteral("-platform"), QStringLiteral("nowhere"),
                                      QStringLiteral("-reverse")});
        QVERIFY2(editor.waitForStarted(), qPrintable(editor.errorString()));
        // The window creates the data folder once the toolkit is up.
        const QString data = home.path() + QStringLiteral("/data/Quelvara");
        // Also stops waiting when the process has ended, so an editor that dies at the start fails
        // the checks below at once and not after 20 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(data).isDir() || editor.state() != QProcess::Running,
                                 20000);
        QVERIFY(!editor.waitForFinished(300));
        // Needed besides the line above: waitForFinished also returns false for a process that had
        // already ended, so only the state shows that the editor is still running.
        QCOMPARE(editor.state(), QProcess::Running);
        editor.kill();
        // Waits for the killed process to be gone before its home folder is removed.
        editor.waitForFinished();
    }

private:
    // Shared by the tests that build a MainWindow, and removed with the test object. They add a
    // trailing slash to its path, as the window expects a folder name to which file names can be
    // appended directly.
    QTemporaryDir folder;
};

QTEST_MAIN(MainWindowTest)
#include "tst_ui_mainwindow.moc"
