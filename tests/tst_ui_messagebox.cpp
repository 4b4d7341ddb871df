// Where boxes and always-on-top dialogs stack, what they block, and which answer a stray key
// gives. Input goes through the QWindow overloads, as a user's would.

#include "document/favouritesfile.h"
#include "files/filesystem.h"
#include "support.h"
#include "ui/colorchooser/colorchooser.h"
#include "ui/commandids.h"
#include "ui/controls/dialogrunner.h"
#include "ui/drawingarea.h"
#include "ui/favourites/favouritesdialog.h"
#include "ui/mainwindow.h"
#include "ui/messagebox/messagebox.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <functional>

using namespace quelvara;

namespace {

// A top-level window with one button that counts its clicks.
template <class Window> struct Counted {
    // The lambda captures this, so a Counted has to stay where it was built for as long as its
    // button can be clicked.
    explicit Counted(Qt::WindowFlags flags = {}, QWidget* parent = nullptr)
        : window(parent, flags), button(&window) {
        window.resize(200, 120);
        // The button covers x 10 to 109 and y 10 to 39 of the window, so the point (20, 20) that
        // clickedNow() uses falls on it. Moving it or adding a layout would make clicks miss and
        // look like blocked ones.
        button.setGeometry(10, 10, 100, 30);
        QObject::connect(&button, &QPushButton::clicked, [this] { ++clicks; });
    }
    void show() {
        window.show();
        // Showing also creates the window handle that clickedNow() needs, so no click may be sent
        // before this. A failed check here returns only from show(); the calling test carries on
        // with the failure recorded.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // Through the window, so whatever blocks the window blocks the click.
    int clickedNow() {
        // The difference is 1 when the click got through and 0 when something blocked it, whatever
        // earlier calls have counted.
        const int before = clicks;
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
        return clicks - before;
    }
    // The window must be declared before its button: the button is built as a child of it, and is
    // destroyed first, which takes it off the window's child list. In the other order the window
    // would delete a member as if it were a heap child.
    Window window;
    QPushButton button;
    int clicks = 0;
};

// Hidden boxes are left out, so a box that has been answered no longer counts as open.
QList<QMessageBox*> openBoxes() {
    QList<QMessageBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            boxes << box;
    }
    return boxes;
}

// Runs `ask`, and `whileOpen` once its box is up; the box is then answered with `key`.
void whileBoxOpen(const std::function<void()>& ask,
                  const std::function<void(QMessageBox&)>& whileOpen,
                  Qt::Key key = Qt::Key_Escape) {
    // Set only from inside the timer, so it stays false if the box never comes up, and the check
    // at the end fails.
    bool seen = false;
    // Boxes already open belong to an outer call. With nested calls the inner one finds the outer
    // box in this list and leaves it alone, both when looking for its own box and when cleaning
    // up.
    const QList<QMessageBox*> before = openBoxes();
    // The timer is queued before ask() because ask() returns only after the answer; it fires in
    // the event loop that the box runs. It holds references to locals of this function, so ask()
    // has to run such a loop before it returns.
    QTimer::singleShot(0, [&] {
        // Whatever fails below, the box is ended so that the test goes on.
        const auto endBox = qScopeGuard([&] {
            // This runs on each way out of the timer, including the early return of a failed
            // check. After a key that closed the box there is nothing new left to reject.
            for (QMessageBox* open : openBoxes()) {
                if (!before.contains(open))
                    open->reject();
            }
        });
        QMessageBox* box = nullptr;
        // Keeps the new box and skips the earlier ones; with no new box the pointer stays null and
        // the next check stops here.
        for (QMessageBox* open : openBoxes())
            box = before.contains(open) ? box : open;
        QVERIFY(box);
        // It takes the keyboard as it opens.
        QTRY_COMPARE(QGuiApplication::focusWindow(), box->windowHandle());
        // Set before whileOpen, so it tells only that the box appeared and took the focus. A check
        // that fails in whileOpen returns from that function alone, and the key is still sent.
        seen = true;
        whileOpen(*box);
        // The key goes to the window and not to a chosen button, so the box's own focus and
        // default button decide what it means.
        QTest::keyClick(box->windowHandle(), key);
    });
    ask();
    QVERIFY(seen);
}

} // namespace

class MessageBoxTest : public QObject {
    Q_OBJECT

private slots:
    // Test mode points the standard settings and data locations at separate test folders, away
    // from the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Which window a box goes above, which windows still take clicks while it is open, and
    // where the keyboard goes when it is answered. "dialogKind" is always on top as the cell editor
    // is, or plain as the new-table dialog; "chooser" is window-modal to it as the colour
    // chooser is; with "outer box" the box opens over another box of the main window.
    void boxStacksAboveTheTopmostAndBlocksOnlyItsOwner_data() {
        // Each row is read by column name in the test of the same name without _data. "active",
        // "owner" and "chooser" rows use the keys of the maps built there.
        QTest::addColumn<QString>("dialogKind");
        QTest::addColumn<bool>("chooser");
        QTest::addColumn<bool>("outerBox");
        QTest::addColumn<QString>("active");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("above");
        QTest::newRow("main window alone") << "none" << false << false << "main"
                                           << "main"
                                           << "main";
        QTest::newRow("always-on-top dialog open, box of the main window")
            << "on top" << false << false << "main"
            << "main"
            << "dialog";
        QTest::newRow("box of the always-on-top dialog") << "on top" << false << false << "main"
                                                         << "dialog"
                                                         << "dialog";
        QTest::newRow("chooser over the cell editor, box of the main window")
            << "on top" << true << false << "main"
            << "main"
            << "chooser";
        QTest::newRow("chooser over the cell editor, chooser active")
            << "on top" << true << false << "chooser"
            << "main"
            << "chooser";
        // The dialog is active here although its chooser blocks it; the box must still go above
        // the chooser, not above the active window.
        QTest::newRow("chooser of the new-table dialog, the dialog made active")
            << "plain" << true << false << "dialog"
            << "main"
            << "chooser";
        // "outer box" is no key of the window map. Rows with an outer box never look it up, as
        // they compare with the handle of the outer box itself.
        QTest::newRow("box over a box over the always-on-top dialog")
            << "on top" << false << true << "main"
            << "main"
            << "outer box";
        QTest::newRow("box over a box over the chooser") << "on top" << true << true << "main"
                                                         << "main"
                                                         << "outer box";
    }
    void boxStacksAboveTheTopmostAndBlocksOnlyItsOwner() {
        QFETCH(QString, dialogKind);
        QFETCH(bool, chooser);
        QFETCH(bool, outerBox);
        QFETCH(QString, active);
        QFETCH(QString, owner);
        QFETCH(QString, above);
        Counted<QMainWindow> main;
        main.show();
        // The dialog and the chooser are built in every row but shown only when the row asks for
        // them. One that was not shown has no window handle, so the clicks further down are
        // guarded by the same conditions.
        const Qt::WindowFlags onTopFlags =
            dialogKind == "on top" ? Qt::WindowStaysOnTopHint : Qt::WindowFlags();
        Counted<QDialog> dialog(Qt::Dialog | onTopFlags);
        if (dialogKind != "none")
            dialog.show();
        Counted<QDialog> colours(Qt::Dialog, &dialog.window);
        // Modality has to be set before the window is shown to take effect.
        colours.window.setWindowModality(Qt::WindowModal);
        if (chooser)
            colours.show();
        const QMap<QString, QWidget*> windows{
            {"main", &main.window}, {"dialog", &dialog.window}, {"chooser", &colours.window}};
        const QMap<QString, QPushButton*> buttons{
            {"main", &main.button}, {"dialog", &dialog.button}, {"chooser", &colours.button}};
        // Where the person was, as after a menu command or a click.
        buttons[active]->setFocus();
        windows[active]->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), windows[active]);
        QWidget* boxOwner = windows[owner];
        const auto check = [&](QMessageBox& box, QWindow* expected) {
            // The box blocks its owner without being modal, since modality would also block
            // windows it does not belong to. It has no parent widget either; only the transient
            // parent ties it to the window it stacks above.
            QCOMPARE(box.windowModality(), Qt::NonModal);
            QVERIFY(QGuiApplication::modalWindow() != box.windowHandle());
            QCOMPARE(box.parentWidget(), nullptr);
            QCOMPARE(box.windowHandle()->transientParent(), expected);
            QCOMPARE(main.clickedNow(), owner == "main" ? 0 : 1);
            // The condition groups as (owner is the dialog, or a chooser is open) ? 0 : 1. For
            // "chooser over the cell editor, chooser active" main gets 0 as owner, the dialog 0
            // because the chooser is window-modal to it, and the chooser 1.
            if (dialogKind != "none")
                QCOMPARE(dialog.clickedNow(), owner == "dialog" || chooser ? 0 : 1);
            if (chooser)
                QCOMPARE(colours.clickedNow(), 1);
        };
        const auto ask = [&] { showMessage(boxOwner, QStringLiteral("No existe el fichero")); };
        if (outerBox) {
            // The inner call runs inside the event loop of the outer box. Once the inner box is
            // answered the outer one must be active again, before its own key is sent.
            whileBoxOpen(ask, [&](QMessageBox& outer) {
                whileBoxOpen(ask, [&](QMessageBox& box) { check(box, outer.windowHandle()); });
                QTRY_COMPARE(QApplication::activeWindow(), &outer);
            });
        } else {
            whileBoxOpen(ask,
                         [&](QMessageBox& box) { check(box, windows[above]->windowHandle()); });
        }
        // Answered: the keyboard is back where it was, and everything takes input again.
        QTRY_COMPARE(QApplication::activeWindow(), windows[active]);
        QCOMPARE(QApplication::focusWidget(), buttons[active]);
        QCOMPARE(main.clickedNow(), 1);
        // An open chooser goes on blocking its dialog after the box is gone, so the dialog is
        // clicked only in rows without one.
        if (chooser)
            QCOMPARE(colours.clickedNow(), 1);
        else if (dialogKind != "none")
            QCOMPARE(dialog.clickedNow(), 1);
    }

    // The table's own press handling sees nothing while a box of the main window is open.
    void tableTakesNoPressWhileABoxIsOpen() {
        QTemporaryDir dir;
        MainWindow window(dir.path() + QLatin1Char('/'));
        int edits = 0;
        // Stands in for the real cell editor, so a press that reaches the table is counted and
        // opens no dialog.
        window.cellEditor = [&edits](CellEditState&, const ColorRef&, ColorChooser&) {
            ++edits;
            return false;
        };
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.core().newTable(3, 2);
        auto* area = window.findChild<DrawingArea*>();
        QVERIFY(area);
        // The click is sent to the top-level window, so the point has to be turned from the area's
        // coordinates into the window's.
        const QPoint onCell = area->mapTo(&window, QPoint(20, 20));
        const auto press = [&] {
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, onCell);
        };
        whileBoxOpen([&] { showMessage(&window, QStringLiteral("Exportado a bitmap cortado ..")); },
                     [&](QMessageBox&) {
                         press();
                         QCOMPARE(edits, 0);
                     });
        // The same press now has to count, which shows that the point does hit a cell and that the
        // 0 before came from the box.
        press();
        QCOMPARE(edits, 1);
    }

    // A box over a box leaves the owner disabled until the outer box is answered.
    void ownerStaysBlockedUntilTheOuterBoxIsAnswered() {
        Counted<QMainWindow> main;
        main.show();
        whileBoxOpen([&] { showMessage(&main.window, QStringLiteral("uno")); },
                     [&](QMessageBox& outer) {
                         whileBoxOpen([&] { showMessage(&main.window, QStringLiteral("dos")); },
                                      [](QMessageBox&) {});
                         // The Escape that answered the inner box must not have reached the outer
                         // one.
                         QVERIFY(outer.isVisible());
                         QVERIFY(!main.window.isEnabled());
                         QCOMPARE(main.clickedNow(), 0);
                     });
        QCOMPARE(main.clickedNow(), 1);
    }

    // Where the platform keeps always-on-top windows above, the dialogs stay parentless;
    // elsewhere (Wayland) the main window is their transient parent.
    void alwaysOnTopDialogsStack_data() {
        // The platform's ability is passed in as a value, so both cases run on whichever platform
        // the test is started on.
        QTest::addColumn<bool>("platformHasAlwaysOnTop");
        QTest::newRow("X11") << true;
        QTest::newRow("Wayland") << false;
    }
    void alwaysOnTopDialogsStack() {
        QFETCH(bool, platformHasAlwaysOnTop);
        Counted<QMainWindow> main;
        main.show();
        Counted<QDialog> onTop(Qt::Dialog | Qt::WindowStaysOnTopHint);
        // Called before the dialog is shown. The main window is not passed in, so the function has
        // to find it by itself.
        stackAlwaysOnTop(onTop.window, platformHasAlwaysOnTop);
        onTop.show();
        QVERIFY(onTop.window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(onTop.window.parentWidget(), nullptr);
        QCOMPARE(onTop.window.windowHandle()->transientParent(),
                 platformHasAlwaysOnTop ? nullptr : main.window.windowHandle());
        QCOMPARE(onTop.window.windowModality(), Qt::NonModal);
        QCOMPARE(main.clickedNow(), 1);
        QCOMPARE(onTop.clickedNow(), 1);
    }

    // The program's always-on-top dialogs go through the same stacking when they are run.
    void runDialogStacksAlwaysOnTopDialogs() {
        Counted<QMainWindow> main;
        main.show();
        Counted<QDialog> onTop(Qt::Dialog | Qt::WindowStaysOnTopHint);
        // Fires in the loop that runDialog() starts, when the dialog has its window handle; the
        // reject() at the end is what lets runDialog() return.
        QTimer::singleShot(0, [&] {
            QCOMPARE(onTop.window.windowHandle()->transientParent(),
                     platformHasAlwaysOnTop() ? nullptr : main.window.windowHandle());
            QCOMPARE(main.clickedNow(), 1);
            onTop.window.reject();
        });
        QCOMPARE(runDialog(onTop.window), int(QDialog::Rejected));
    }

    // A key typed without looking gives "No" wherever "Sí" destroys something; "Sí" stays the
    // default of the other questions.
    void strayKeysAnswer_data() {
        QTest::addColumn<bool>("destroys");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("answer");
        QTest::newRow("destroys, Return") << true << int(Qt::Key_Return) << false;
        QTest::newRow("destroys, Enter") << true << int(Qt::Key_Enter) << false;
        QTest::newRow("destroys, Escape") << true << int(Qt::Key_Escape) << false;
        QTest::newRow("destroys, Space") << true << int(Qt::Key_Space) << false;
        QTest::newRow("other, Return") << false << int(Qt::Key_Return) << true;
        QTest::newRow("other, Escape") << false << int(Qt::Key_Escape) << false;
    }
    void strayKeysAnswer() {
        QFETCH(bool, destroys);
        QFETCH(int, key);
        QFETCH(bool, answer);
        Counted<QMainWindow> main;
        main.show();
        const QString text = QStringLiteral("Fichero Existe ...\r\nSobrescribir ?");
        // Starts as the opposite of the expected answer, so a question that never assigns it
        // fails. For "destroys, Return" the answer is false, said starts true, and only a real
        // "No" turns it false.
        bool said = !answer;
        whileBoxOpen(
            [&] {
                said = destroys ? askBeforeDestroying(&main.window, text)
                                : askYesNo(&main.window, text);
            },
            [&](QMessageBox& box) {
                // The text is given with \r\n line ends and the box must show it with plain \n.
                QCOMPARE(box.text(), QStringLiteral("Fichero Existe ...\nSobrescribir ?"));
                QCOMPARE(box.windowTitle(), QStringLiteral("Programador"));
                QCOMPARE(box.buttons().size(), 2);
                const QAbstractButton* no = box.button(QMessageBox::No);
                // Both are checked because Return goes by the default button while Space presses
                // the focused one; "No" has to be both for every stray key to be harmless.
                if (destroys) {
                    QCOMPARE(box.defaultButton(), no);
                    QCOMPARE(QApplication::focusWidget(), no);
                }
            },
            Qt::Key(key));
        QCOMPARE(said, answer);
    }

    // The program's own destroying questions are asked so.
    void saveOverAnExistingFileAsksForNo() {
        QTemporaryDir dir;
        MainWindow window(dir.path() + QLatin1Char('/'));
        // Names the table without opening the file name dialog, so both saves below go to
        // semana.log.
        window.fileNamePrompt = [](QWidget*, EditorCore& core) {
            core.setWorkName("semana");
            return true;
        };
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.core().newTable(3, 2);
        // The folder is new and holds no such file, so this first save has nothing to ask about.
        window.onCommand(SaveCommand);
        const QString path = dir.filePath(QStringLiteral("semana.log"));
        const QByteArray first = testsupport::fileBytes(path);
        // A table of another size, so that a save going through would change the bytes compared at
        // the end.
        window.core().newTable(1, 1);
        whileBoxOpen(
            [&] { window.onCommand(SaveCommand); },
            [](QMessageBox& box) { QCOMPARE(box.defaultButton(), box.button(QMessageBox::No)); },
            Qt::Key_Return);
        QCOMPARE(testsupport::fileBytes(path), first);
    }

    void resetAsksForNo() {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        const std::string path = QFile::encodeName(folder).toStdString() + "Mis Colores.log";
        // The file is stored first so that the last check has something to find; its path is the
        // dialog's folder plus the file name.
        QVERIFY(storeFavourites(systemFileSystem(), defaultFavourites(), path).ok());
        ColorRef captured = White;
        ColorChooser chooser;
        FavouritesDialog dialog(folder, captured, chooser);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The button is found by its object name, which is its command number written as text.
        auto* reset = dialog.findChild<QPushButton*>(QString::number(FavouritesResetButton));
        QVERIFY(reset);
        whileBoxOpen(
            [&] { reset->click(); },
            [](QMessageBox& box) { QCOMPARE(box.defaultButton(), box.button(QMessageBox::No)); },
            Qt::Key_Return);
        QVERIFY(favouritesFileExists(systemFileSystem(), path));
    }
};

// Makes the application object and runs the private slots, each test once per row of its _data
// slot. The moc file has to be included below because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(MessageBoxTest)
#include "tst_ui_messagebox.moc"
