/*
 * Drives the main window with commands, clicks and key events, and checks that undo and redo bring
 * back what the user saw. Editor plays the user: its fields hold the answers its dialog hooks
 * give, so a test sets them before sending a command. Shown is a snapshot of the window, and
 * sequences() keeps a list of them as its own model of the history, moving an index beside the
 * real keys. The other tests look at the kept copy on disk and at keys pressed while the cell
 * editor is open or the main window is blocked.
 */
#include "document/workfile.h"
#include "document/workfileio.h"
#include "draw/fontsetup.h"
#include "files/filesystem.h"
#include "support.h"
#include "ui/cellproperties/cellpropertiesdialog.h"
#include "ui/commandids.h"
#include "ui/controls/fontlist.h"
#include "ui/drawingarea.h"
#include "ui/mainwindow.h"

#include <QAction>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <vector>

using namespace quelvara;
using testsupport::fileBytes;
using testsupport::toBytes;

namespace {

// What the user sees of the table: compared after every key against what a command left.
struct Shown {
    bool present = false;
    // The table encoded as a work file, so a change in anything that format stores shows up; empty
    // while there is no table.
    QByteArray table;
    QString caption;
    bool saveEnabled = false;
    bool exportEnabled = false;
    // True when the drawing area points at the core's own table object, not merely at one with
    // equal contents.
    bool readersSeeTable = false;
    // Colour and thickness are read even without a table, because a cancelled "Nuevo" can change
    // them and leave the cells alone.
    ColorRef lineColor = Black;
    int lineThickness = 1;
    // Stays null when the script runs without pictures, so it then compares equal in each
    // snapshot.
    QImage picture;

    // A field added to the struct joins the comparison by itself, but shown() has to fill it at
    // the same position.
    bool operator==(const Shown&) const = default;
};

// Serves the failure text only; equality compares the images themselves. A null image gives an
// empty view.
size_t pictureHash(const QImage& picture) {
    return qHash(QByteArrayView(picture.constBits(), picture.sizeInBytes()));
}

char* describe(const Shown& shown) {
    // arg() replaces the lowest marker left, so the numbers follow the order of the calls and not
    // the place in the text: %7, the table's hash, stands second but is filled seventh. The result
    // is made with qstrdup because the test library frees it with delete[].
    return qstrdup(QStringLiteral("table %1, %2 bytes %7, \"%3\", Grabar %4, Exportar %5, "
                                  "readers %6, lines %8, picture %9")
                       .arg(shown.present)
                       .arg(shown.table.size())
                       .arg(shown.caption)
                       .arg(shown.saveEnabled)
                       .arg(shown.exportEnabled)
                       .arg(shown.readersSeeTable)
                       .arg(qHash(shown.table), 0, 16)
                       .arg(shown.lineThickness)
                       .arg(pictureHash(shown.picture), 0, 16)
                       .toUtf8()
                       .constData());
}

// The editor's window on a folder, every dialog answered by the test.
struct Editor {
    // The hooks capture `this`, so an Editor has to stay where it was built and must not be
    // copied. They read the fields when a dialog would open, not now.
    explicit Editor(const QString& folder) : window(folder + QLatin1Char('/')) {
        window.newTableDialog = [this](Timetable& document, const CellEditState&, ColorChooser&) {
            // Written before the choice is returned, so a cancelled dialog has touched the lines
            // as well, as a user does who picks a thickness and then presses cancel.
            document.lineThickness = lines;
            return NewTableChoice{acceptNew, 4, 3};
        };
        window.cellEditor = [this](CellEditState& state, const ColorRef&, ColorChooser&) {
            state.text = typed;
            // When set, duringEdit runs while the edit is in progress and its result decides
            // whether the edit is accepted; otherwise each edit is.
            return duringEdit ? duringEdit(state) : true;
        };
        window.fileNamePrompt = [this](QWidget*, EditorCore& core) {
            core.setWorkName(name);
            return true;
        };
        window.question = [](QWidget*, const QString&) { return true; };
        window.message = [this](QWidget*, const QString& text) { messages << text; };
        window.show();
        window.activateWindow();
        // Key events reach the window's shortcuts only while it is active, so no test may go on
        // before that.
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    void pressCell(int column, int row) {
        // Cells are found by their size in the current table, so a table has to exist. With the
        // extra point below, the click falls 11 pixels right of and below the cell's corner.
        const QPoint at(column * window.core().timetable().cellWidth() + 10,
                        row * window.core().timetable().cellHeight() + 10);
        QTest::mousePress(&window.drawingArea(), Qt::LeftButton, {}, at + QPoint(1, 1));
        QTest::mouseRelease(&window.drawingArea(), Qt::LeftButton, {}, at + QPoint(1, 1));
    }
    void edit(int column, int row, std::string text) {
        // The command only chooses what the next click does. The text has to be in place before
        // that click, since the editor hook reads it while the click is handled.
        window.onCommand(EditCellCommand);
        typed = std::move(text);
        pressCell(column, row);
    }
    void paste(QPoint from, QPoint to) {
        window.onCommand(CopyCellCommand);
        pressCell(from.x(), from.y());
        // Takes out just the one expected notice, so a complaint made earlier or by the paste is
        // still there for the check on messages.
        messages.removeOne(QStringLiteral("Celda copiada ..."));
        window.onCommand(PasteCellCommand);
        pressCell(to.x(), to.y());
    }
    void file(int command, std::string workName) {
        // The name goes in first because the prompt hook reads it during the command.
        name = std::move(workName);
        window.onCommand(command);
    }
    // Through the window system, as a keyboard would.
    static void key(QWindow* to, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(to, key, modifiers);
    }
    void undoKey() { key(window.windowHandle(), Qt::Key_Z, Qt::ControlModifier); }
    void redoKey() { key(window.windowHandle(), Qt::Key_Y, Qt::ControlModifier); }
    void shiftRedoKey() {
        key(window.windowHandle(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    }
    QByteArray tableBytes() const { return toBytes(encodeWorkFile(window.core().timetable())); }
    Shown shown() const {
        const EditorCore& core = window.core();
        // Plain aggregate initialisation: the values have to stand in the order in which Shown
        // declares its fields.
        return {core.hasTable(),
                core.hasTable() ? tableBytes() : QByteArray(),
                window.windowTitle(),
                window.mainMenu().action(SaveCommand)->isEnabled(),
                window.mainMenu().action(ExportCommand)->isEnabled(),
                window.drawingArea().timetable() == &core.timetable(),
                core.timetable().lineColor,
                core.timetable().lineThickness,
                pictures ? window.drawingArea().image() : QImage()};
    }

    MainWindow window;
    bool acceptNew = true;
    // Turned off for scripts in which a redraw may rightly differ from the picture taken before.
    bool pictures = true;
    // The thickness the "Nuevo" hook writes into the document, accepted or not.
    std::int16_t lines = 1;
    std::string typed;
    std::string name;
    std::function<bool(CellEditState&)> duringEdit;
    QStringList messages;
};

// "semana": 5 x 2, a size no "Nuevo" here makes, with one filled cell.
void writeWeek(const QString& folder, const char* name = "semana") {
    Timetable table;
    table.createTimetable(5, 2, Black, 2);
    table.cellAt(0, 0).text = "Lunes";
    QVERIFY(saveWorkFile(systemFileSystem(),
                         QFile::encodeName(folder + "/" + name + ".log").toStdString(), table)
                .ok());
}

} // namespace

namespace QTest {
// Lets QCOMPARE print both snapshots when they differ. It has to be declared before the first
// comparison of two Shown values.
template <> char* toString(const Shown& shown) {
    return describe(shown);
}
} // namespace QTest

class UndoTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        installFontSubstitutions();
    }

    // Commands: N "Nuevo", C "Nuevo" cancelled after choosing thicker lines, E an edit, P a
    // paste, L "Leer", G "Grabar"; keys: z Ctrl+Z, y Ctrl+Y, Z Ctrl+Shift+Z. After each key the
    // window shows what the command it stands for left; then everything undone gives the
    // start-up window, everything redone the last table.
    void sequences_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("pictures");
        QTest::newRow("edit, undo, redo") << "N E z y" << true;
        QTest::newRow("the other redo key") << "N E E z z Z Z" << true;
        QTest::newRow("back to no table and forth") << "N z z y" << true;
        // Here the second paste puts the same cell on the same target, (0, 1), and so adds no
        // state. The list is start, N, E, P, and the keys move the index from 3 to 2, 3, 2 and 1.
        QTest::newRow("paste, and one that changes nothing") << "N E P P z y z z" << true;
        QTest::newRow("Leer over Nuevo") << "N E L z z z y y y" << true;
        QTest::newRow("Leer at start") << "L E z z y" << true;
        // Traced: N E E give states 1 to 3, and two undos go back to 1. The new edit cuts the list
        // after 1 and becomes state 2, so both redos stay at 2 and the last undo shows 1.
        QTest::newRow("new step drops redo") << "N E E z z E y y z" << true;
        QTest::newRow("Grabar is no step") << "L E G z G y" << true;
        // Cancelled, "Nuevo" leaves its lines to the next drawing; a redraw after an undo then
        // shows them where the window did not yet.
        QTest::newRow("cancelled Nuevo") << "N C z y E z C z z" << false;
        // The first two keys stay at state 0. After "Leer" makes state 1 the redos stay there, and
        // of the three undos only the first moves.
        QTest::newRow("keys with nothing to do") << "z y L y y z z z" << true;
    }
    void sequences() {
        QFETCH(QString, script);
        QFETCH(bool, pictures);
        QTemporaryDir folder;
        writeWeek(folder.path());
        Editor editor(folder.path());
        editor.pictures = pictures;
        // The model of the history: states[at] is what the window has to show now. It begins with
        // the start-up window, so undoing everything leads to index 0.
        std::vector<Shown> states{editor.shown()};
        std::size_t at = 0;
        int edits = 0;
        for (const QString& token : script.split(' ')) {
            const char step = token.at(0).toLatin1();
            if (step == 'z' || step == 'y' || step == 'Z') {
                if (step == 'z') {
                    editor.undoKey();
                    // The index is unsigned, so going below 0 would wrap round. Staying at 0 also
                    // stands for an undo with nothing left to undo.
                    at = at > 0 ? at - 1 : 0;
                } else {
                    step == 'y' ? editor.redoKey() : editor.shiftRedoKey();
                    // A redo past the newest state stays on it.
                    at = std::min(at + 1, states.size() - 1);
                }
                QCOMPARE(editor.shown(), states[at]);
                continue;
            }
            switch (step) {
            case 'N':
                editor.acceptNew = true;
                editor.window.onCommand(NewTableCommand);
                break;
            case 'C':
                editor.acceptNew = false;
                // The value stays for the rest of the script. Whether the cancel counts as a step
                // is not assumed here but found below by comparing snapshots.
                editor.lines = 4;
                editor.window.onCommand(NewTableCommand);
                break;
            case 'E':
                // The counter gives each edit a new text, "t1", "t2" and so on, so no edit repeats
                // an earlier one.
                editor.edit(1, 1, "t" + std::to_string(++edits));
                break;
            case 'P':
                // The target row depends on the number of edits: after one edit it is (0, 1),
                // after two (0, 0). Pastes with no edit between them hit the same cell.
                editor.paste({1, 1}, {0, edits % 2});
                break;
            case 'L':
                editor.file(ReadCommand, "semana");
                break;
            case 'G':
                // Saved under another name than the one "L" reads, so a later read still gets the
                // original week.
                editor.file(SaveCommand, "copia");
                break;
            }
            const Shown now = editor.shown();
            // Readers see the table there is, and no table is the window at start-up.
            QCOMPARE(now.readersSeeTable, now.present);
            QCOMPARE(now.saveEnabled, now.present);
            QCOMPARE(now.caption == "Horario", !now.present);
            // A command that changes nothing is no step.
            if (step != 'G' && now != states[at]) {
                // A new step drops the states that could have been redone, as the real history has
                // to do.
                states.resize(at + 1);
                states.push_back(now);
                at = states.size() - 1;
            } else {
                QCOMPARE(now, states[at]);
            }
        }
        // No read, save or edit may have complained; the copy notices were already taken out by
        // paste().
        QCOMPARE(editor.messages, QStringList());
        // The loop asks the real history and not `at`, so a step recorded there by mistake is
        // walked through too and a missing one ends the loop short of the start.
        while (editor.window.core().history().canUndo())
            editor.undoKey();
        QCOMPARE(editor.shown(), states.front());
        while (editor.window.core().history().canRedo())
            editor.redoKey();
        QCOMPARE(editor.shown(), states.back());
    }

    // The kept copy follows an undo: it holds the table as it is again.
    void keptCopyFollowsUndo() {
        QTemporaryDir folder;
        Editor editor(folder.path());
        editor.window.onCommand(NewTableCommand);
        const QByteArray empty = editor.tableBytes();
        editor.edit(2, 2, "Martes");
        // Writes the waiting copy at once, so the file can be looked at without waiting for it.
        editor.window.core().unsavedKeeper().flush();
        // Shows that the edit reached the file. Without this check the last comparison would also
        // pass if the file had never changed.
        QVERIFY(fileBytes(folder.filePath("Sin grabar.log")) != empty);
        editor.undoKey();
        editor.window.core().unsavedKeeper().flush();
        QCOMPARE(fileBytes(folder.filePath("Sin grabar.log")), empty);
    }

    // The real cell editor open on a cell of "semana": its text box keeps Ctrl+Z for the typing,
    // and elsewhere in it (its font list) the keys are not the table's: the table and its history
    // stay as they were, and back in the main window the keys act again.
    void keysInTheCellEditorLeaveTheTable() {
        QTemporaryDir folder;
        writeWeek(folder.path());
        Editor editor(folder.path());
        // "Nuevo" makes 4 columns and "semana" has 5, so there is a step to undo and a stray undo
        // would be plain to see.
        editor.window.onCommand(NewTableCommand);
        editor.file(ReadCommand, "semana");
        const QByteArray week = editor.tableBytes();
        ColorRef captured = Black;
        ColorChooser chooser;
        // Runs nested inside the edit() call further down, while the click on the cell is still
        // being handled, so the locals it refers to are alive.
        editor.duringEdit = [&](CellEditState& state) {
            CellPropertiesDialog dialog(state, captured, chooser, fontFamilies());
            dialog.show();
            dialog.activateWindow();
            // QVERIFY leaves its function with a bare return, which a lambda returning bool cannot
            // hold, so it sits in a small void lambda. A failure is recorded but ends only that
            // inner lambda.
            [&] { QVERIFY(QTest::qWaitForWindowActive(&dialog)); }();
            // The dialog's controls are found by object name, which is their number written in
            // decimal.
            auto* box = dialog.findChild<QPlainTextEdit*>(QString::number(CellTextBox));
            box->setFocus();
            QTest::keyClicks(box, "abc");
            Editor::key(dialog.windowHandle(), Qt::Key_Z, Qt::ControlModifier);
            [&] { QVERIFY(!box->toPlainText().endsWith("abc")); }();
            // The focus moves off the text box, which would use up Ctrl+Z itself, so the next keys
            // test the rest of the dialog.
            dialog.findChild<FontList*>(QString::number(CellFontList))->setFocus();
            // Checked after each key: an undo and a redo of the table would cancel out.
            const auto keyLeavesTable = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
                Editor::key(dialog.windowHandle(), key, modifiers);
                QCOMPARE(editor.tableBytes(), week);
                // An undo would leave something to redo, so this catches one even if the bytes
                // came out equal.
                QVERIFY(!editor.window.core().history().canRedo());
            };
            keyLeavesTable(Qt::Key_Z, Qt::ControlModifier);
            keyLeavesTable(Qt::Key_Y, Qt::ControlModifier);
            keyLeavesTable(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            return false; // "Cancelar"
        };
        // The hook returns false, so "Viernes" is given up and the table must still be the one
        // read.
        editor.edit(1, 1, "Viernes");
        QCOMPARE(editor.tableBytes(), week);
        editor.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor.window));
        editor.undoKey();
        // Back to the 4 columns of "Nuevo": the undo took back "Leer" itself, so the cancelled
        // edit left no step in between.
        QCOMPARE(int(editor.window.core().timetable().columnCount()), 4);
        editor.redoKey();
        QCOMPARE(editor.tableBytes(), week);
    }

    // While the main window does not take input the keys do nothing, from its window or any
    // other.
    void keysDoNothingWhileBlocked_data() {
        QTest::addColumn<QString>("blocker");
        QTest::newRow("modal dialog") << "application modal";
        QTest::newRow("prompt over the window") << "window modal";
        QTest::newRow("window disabled") << "disabled";
    }
    void keysDoNothingWhileBlocked() {
        QFETCH(QString, blocker);
        QTemporaryDir folder;
        Editor editor(folder.path());
        editor.window.onCommand(NewTableCommand);
        // Two edits and one undo leave a step in each direction, so undo and redo would both have
        // something to do if a key got through.
        editor.edit(1, 1, "Lunes");
        editor.edit(2, 1, "Martes");
        editor.undoKey();
        const Shown before = editor.shown();
        CellEditState state;
        ColorRef captured = Black;
        ColorChooser chooser;
        // A second top-level window with no parent, working on its own state, so the keys can also
        // be sent from somewhere other than the main window.
        CellPropertiesDialog cellEditor(state, captured, chooser, fontFamilies());
        cellEditor.show();
        // A child of the main window, so that being window modal blocks it. In the "disabled" case
        // it is never shown.
        QDialog dialog(&editor.window);
        if (blocker == "disabled") {
            editor.window.setEnabled(false);
            cellEditor.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&cellEditor));
        } else {
            dialog.setWindowModality(blocker == "window modal" ? Qt::WindowModal
                                                               : Qt::ApplicationModal);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        }
        // Focus on a button, because a text box would keep Ctrl+Z for its typing and hide whether
        // the key reached the table.
        cellEditor.findChild<QPushButton*>(QString::number(CellCancel))->setFocus();
        // One check after all six keys is enough, as they do not cancel out. Counting "Nuevo" as
        // state 1, the table is at state 2 of 3: keys that acted would lead to 1, 2, 3 for the
        // first window and 2, 3, 3 for the second.
        for (QWindow* to : {editor.window.windowHandle(), cellEditor.windowHandle()}) {
            Editor::key(to, Qt::Key_Z, Qt::ControlModifier);
            Editor::key(to, Qt::Key_Y, Qt::ControlModifier);
            Editor::key(to, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        }
        QCOMPARE(editor.shown(), before);
        // Undoes whichever block was set; the other calls change nothing for that row.
        dialog.hide();
        editor.window.setEnabled(true);
        editor.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor.window));
        // Shows that the keys work again and had something to undo, so the quiet above came from
        // the block.
        editor.undoKey();
        QVERIFY(editor.shown() != before);
    }
};

QTEST_MAIN(UndoTest)
#include "tst_ui_undo.moc"
