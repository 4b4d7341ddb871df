/*
 * Checks the copy of unsaved work that the program keeps in its data folder: when it is written,
 * how the next run gets it back, and what is said when it cannot be written. Editor runs the main
 * window with its dialogs answered from fields, which a test sets before the command that needs
 * them. settle() then forces the waiting write, so the tests can compare the bytes on disk with
 * the encoded table. Destroying an Editor stands for the end of a run, and building another on the
 * same folder for the next one.
 */
#include "document/workfile.h"
#include "document/workfileio.h"
#include "draw/fontsetup.h"
#include "files/filesystem.h"
#include "support.h"
#include "ui/commandids.h"
#include "ui/drawingarea.h"
#include "ui/mainwindow.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace quelvara;
using testsupport::fileBytes;
using testsupport::toBytes;
using testsupport::writeBytes;

namespace {

const QString Unsaved = QStringLiteral("Sin grabar.log");
const QString EarlierUnsaved = QStringLiteral("Sin grabar anterior.log");
// Starts with a dot, so it may count as hidden; it is expected in the folder beside the copies
// while an editor is open.
const QString SlotLock = QStringLiteral(".Sin grabar.lock");

// The editor's window on a folder, with every dialog answered by the test.
struct Editor {
    // The hooks capture `this`, so the object has to stay in place. No wait for activation is
    // needed, as the tests here send clicks and commands but no keys.
    explicit Editor(const QString& folder) : window(folder + QLatin1Char('/')) {
        window.newTableDialog = [this](Timetable&, const CellEditState&, ColorChooser&) {
            return NewTableChoice{acceptNew, 4, 3};
        };
        window.cellEditor = [this](CellEditState& state, const ColorRef&, ColorChooser&) {
            state.text = typed;
            // The text has already been written to the state when this is false, so a cancelled
            // edit also tests that the changed state is thrown away.
            return acceptEdit;
        };
        window.fileNamePrompt = [this](QWidget*, EditorCore& core) {
            core.setWorkName(name);
            return true;
        };
        window.question = [](QWidget*, const QString&) { return true; };
        window.message = [this](QWidget*, const QString& text) { messages << text; };
        window.show();
    }

    void pressCell(int column, int row) {
        const QPoint at(column * window.core().timetable().cellWidth() + 10,
                        row * window.core().timetable().cellHeight() + 10);
        QTest::mousePress(&window.drawingArea(), Qt::LeftButton, {}, at + QPoint(1, 1));
        QTest::mouseRelease(&window.drawingArea(), Qt::LeftButton, {}, at + QPoint(1, 1));
    }
    void edit(int column, int row, std::string text, bool accept = true) {
        window.onCommand(EditCellCommand);
        typed = std::move(text);
        // Set on each call, so a cancelled edit does not carry over to the next one. Both fields
        // have to be ready before the click, which leads to the hook.
        acceptEdit = accept;
        pressCell(column, row);
    }
    void paste(QPoint from, QPoint to) {
        window.onCommand(CopyCellCommand);
        pressCell(from.x(), from.y());
        // Empties the whole list, earlier messages included, so a test that cares about those has
        // to check them before it pastes.
        messages.clear(); // "Celda copiada ..."
        window.onCommand(PasteCellCommand);
        pressCell(to.x(), to.y());
    }
    void file(int command, std::string workName) {
        name = std::move(workName);
        window.onCommand(command);
    }
    QByteArray tableBytes() const { return toBytes(encodeWorkFile(window.core().timetable())); }
    // Finishes the waiting write now. Without it a look at the folder could come before the copy
    // is there.
    void settle() { window.core().unsavedKeeper().flush(); }

    MainWindow window;
    bool acceptNew = true;
    bool acceptEdit = true;
    std::string typed;
    std::string name;
    QStringList messages;
};

QStringList entries(const QString& folder) {
    // Hidden entries are included so that the lock file shows, and sorting by name lets the result
    // be compared with a fixed list.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// A 4 x 3 work file "semana" with one filled cell.
void writeWeek(const QString& folder) {
    Timetable table;
    table.createTimetable(4, 3, Black, 1);
    table.cellAt(0, 0).text = "Lunes";
    QVERIFY(saveWorkFile(systemFileSystem(),
                         QFile::encodeName(folder + "/semana.log").toStdString(), table)
                .ok());
}

// What is done to the table after it has been read; Nothing is the plain read that the others are
// measured against.
enum class Step { Nothing, NewAccepted, NewCancelled, Edit, EditCancelled, EditSame, Paste, Save };

} // namespace

class UnsavedTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        installFontSubstitutions();
    }

    // After "Leer" of "semana" the table is in a file; only what makes it differ is kept.
    void keptOnlyWhenTheTableDiffers_data() {
        QTest::addColumn<Step>("step");
        QTest::addColumn<bool>("kept");
        QTest::newRow("read only") << Step::Nothing << false;
        QTest::newRow("Nuevo") << Step::NewAccepted << true;
        QTest::newRow("Nuevo cancelled") << Step::NewCancelled << false;
        QTest::newRow("cell edit") << Step::Edit << true;
        QTest::newRow("cell edit cancelled") << Step::EditCancelled << false;
        QTest::newRow("cell edit to what it was") << Step::EditSame << false;
        QTest::newRow("paste") << Step::Paste << true;
        QTest::newRow("Grabar, then back to the table read") << Step::Save << true;
    }
    void keptOnlyWhenTheTableDiffers() {
        QFETCH(Step, step);
        QFETCH(bool, kept);
        QTemporaryDir folder;
        writeWeek(folder.path());
        Editor editor(folder.path());
        editor.file(ReadCommand, "semana");
        QVERIFY(editor.window.core().hasTable());
        switch (step) {
        case Step::Nothing:
            break;
        case Step::NewAccepted:
            editor.window.onCommand(NewTableCommand);
            break;
        case Step::NewCancelled:
            editor.acceptNew = false;
            editor.window.onCommand(NewTableCommand);
            break;
        case Step::Edit:
            editor.edit(2, 1, "Martes");
            break;
        case Step::EditCancelled:
            editor.edit(2, 1, "Martes", false);
            break;
        case Step::EditSame:
            // Accepted like any edit, but cell (0, 0) already holds "Lunes", so the table stays
            // equal to the file and nothing may be kept.
            editor.edit(0, 0, "Lunes");
            break;
        case Step::Paste:
            // Copies "Lunes" from the first cell to the last, which is empty in the file, so the
            // table does change.
            editor.paste({0, 0}, {3, 2});
            break;
        case Step::Save:
            editor.edit(1, 1, "Martes");
            editor.file(SaveCommand, "semana");
            editor.settle();
            // remove() succeeds only if the file was there, which shows that saving did not take
            // the copy away. With it gone, a file found later can only come from the next edit.
            QVERIFY(QFile::remove(folder.filePath(Unsaved)));
            editor.edit(1, 1, ""); // the table as read, which is no longer in a file

            break;
        }
        editor.settle();
        QCOMPARE(QFileInfo::exists(folder.filePath(Unsaved)), kept);
        // The copy has to hold the table as it is now and not some state on the way to it.
        if (kept)
            QCOMPARE(fileBytes(folder.filePath(Unsaved)), editor.tableBytes());
        // An earlier copy comes from a previous run's file, and this folder has seen only one run.
        QVERIFY(!QFileInfo::exists(folder.filePath(EarlierUnsaved)));
        QCOMPARE(editor.messages, QStringList());
    }

    // Quitting with changes, then the next run: "Leer" of "Sin grabar" brings the table back,
    // and that run's first change keeps it as "Sin grabar anterior".
    void theNextRunGetsTheTableBack() {
        QTemporaryDir folder;
        // Put there beforehand with known contents, so the checks below can tell at which moment
        // it is replaced.
        writeBytes(folder.filePath(EarlierUnsaved), "a table from long ago");
        QByteArray quitWith;
        {
            auto first = std::make_unique<Editor>(folder.path());
            first->window.onCommand(NewTableCommand);
            // Fills row 1 with "Hora 0" to "Hora 3"; the paste then puts "Hora 0" into the last
            // cell, so the table to recover holds both edits and a paste.
            for (int column = 0; column < 4; ++column)
                first->edit(column, 1, "Hora " + std::to_string(column));
            first->paste({0, 1}, {3, 2});
            quitWith = first->tableBytes();
            first->window.onCommand(ExitCommand);
            // Destroyed at once: the write still waiting is finished first.
        }
        QCOMPARE(fileBytes(folder.filePath(Unsaved)), quitWith);
        // The first run found no "Sin grabar" to move aside, so the old file has to be untouched.
        QCOMPARE(fileBytes(folder.filePath(EarlierUnsaved)), QByteArray("a table from long ago"));

        Editor second(folder.path());
        second.file(ReadCommand, "Sin grabar");
        QCOMPARE(second.messages, QStringList());
        QCOMPARE(second.tableBytes(), quitWith);
        QCOMPARE(second.window.windowTitle(),
                 QStringLiteral("Ancho : 245 Alto : 176 filas : 3 columnas : 4"));
        // Reading changes nothing, so even a forced write must leave the earlier file alone.
        second.settle();
        QCOMPARE(fileBytes(folder.filePath(EarlierUnsaved)), QByteArray("a table from long ago"));

        // The first change of this run. The file left by the first run becomes the earlier one,
        // replacing the text put there at the start, and only then is the new table written.
        second.edit(1, 0, "Lunes");
        second.settle();
        QCOMPARE(fileBytes(folder.filePath(EarlierUnsaved)), quitWith);
        QCOMPARE(fileBytes(folder.filePath(Unsaved)), second.tableBytes());
        // Only the first write of a run moves the earlier file.
        second.edit(2, 0, "Martes");
        second.settle();
        QCOMPARE(fileBytes(folder.filePath(EarlierUnsaved)), quitWith);
        QCOMPARE(fileBytes(folder.filePath(Unsaved)), second.tableBytes());

        // Saving under that name keeps it too.
        second.edit(3, 0, "Jueves");
        second.file(SaveCommand, "Sin grabar");
        second.settle();
        QCOMPARE(fileBytes(folder.filePath(Unsaved)), second.tableBytes());
        QCOMPARE(second.messages, QStringList());
        // The exact list also shows that no temporary or numbered file was left behind.
        QCOMPARE(entries(folder.path()), (QStringList{SlotLock, EarlierUnsaved, Unsaved}));
    }

    // A copy that cannot be kept is said once, naming the folder; the user's own saves still
    // work, and whatever is in the way stays.
    void aCopyThatCannotBeKeptIsSaidOnce_data() {
        QTest::addColumn<QString>("inTheWay");
        QTest::newRow("folder where the copy goes") << Unsaved;
        QTest::newRow("folder where the earlier copy goes") << EarlierUnsaved;
    }
    void aCopyThatCannotBeKeptIsSaidOnce() {
        QFETCH(QString, inTheWay);
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(inTheWay));
        // With something inside, the folder cannot be removed as an empty one or replaced by a
        // file, so the name stays blocked.
        QVERIFY(QDir(folder.filePath(inTheWay)).mkdir(QStringLiteral("inside")));
        // The two rows end differently: with the copy's own name blocked nothing can be kept,
        // while with the earlier name blocked the old file goes under another name and the copy is
        // still written.
        const bool copyBlocked = inTheWay == Unsaved;
        if (!copyBlocked)
            writeBytes(folder.filePath(Unsaved), "a table from long ago");
        {
            Editor editor(folder.path());
            editor.window.onCommand(NewTableCommand);
            editor.edit(1, 1, "Martes");
            editor.settle();
            // Lets whatever was posted during the write run before the messages are counted.
            QCoreApplication::processEvents();
            if (copyBlocked) {
                QCOMPARE(editor.messages.size(), 1);
                QVERIFY(editor.messages[0].contains(QDir::toNativeSeparators(folder.path())));
                QVERIFY(editor.messages[0].contains(QStringLiteral("al salir")));
            } else {
                QCOMPARE(editor.messages, QStringList());
                QCOMPARE(fileBytes(folder.filePath(Unsaved)), editor.tableBytes());
            }
            // One message or none, depending on the row; a further failing write must not add to
            // it.
            const QStringList said = editor.messages;
            editor.file(SaveCommand, "semana");
            QCOMPARE(fileBytes(folder.filePath("semana.log")), editor.tableBytes());
            editor.edit(2, 1, "Jueves");
            editor.settle();
            QCoreApplication::processEvents();
            QCOMPARE(editor.messages, said);
        }
        // Checked after the editor is gone, so its last write on closing is covered as well.
        QVERIFY(QFileInfo(folder.filePath(inTheWay)).isDir());
        QCOMPARE(entries(folder.filePath(inTheWay)), QStringList{"inside"});
        // With "anterior" taken by the folder, the old table must be found under the next free
        // name, its contents unchanged.
        if (!copyBlocked)
            QCOMPARE(fileBytes(folder.filePath("Sin grabar anterior 2.log")),
                     QByteArray("a table from long ago"));
    }

    // A data folder that cannot be made (a file of its name) is named in the one message.
    void aMissingDataFolderIsSaidOnce() {
        QTemporaryDir parent;
        // A plain file stands where the folder should be, so the folder cannot be made and no copy
        // can be written in it.
        const QString notAFolder = parent.filePath(QStringLiteral("Quelvara"));
        writeBytes(notAFolder, "a file, not a folder");
        Editor editor(notAFolder);
        editor.window.onCommand(NewTableCommand);
        editor.edit(1, 1, "Martes");
        // "Nuevo" and two edits are three changes with nowhere to go, and still only one message
        // may come.
        editor.edit(2, 1, "Jueves");
        editor.settle();
        QCoreApplication::processEvents();
        QCOMPARE(editor.messages.size(), 1);
        QVERIFY(editor.messages[0].contains(QDir::toNativeSeparators(notAFolder)));
        // The file in the way belongs to the user and must keep its contents.
        QCOMPARE(fileBytes(notAFolder), QByteArray("a file, not a folder"));
    }
};

QTEST_MAIN(UnsavedTest)
#include "tst_ui_unsaved.moc"
