/*
 * Runs the editor's read, save and export commands on temporary folders and compares the returned
 * message, the table, the picture and the folder contents with what is expected. A Run couples an
 * EditorCore with its own image and folder, and the commands act on that core. Work files go into
 * the folder given to the Run, while bitmaps go into the current directory of the process, so
 * cases that export switch that directory and put it back. The core also keeps an unsaved table in
 * its folder, so cases flush its keeper before they list that folder. Failures come from real
 * folder conditions, a 64 KiB medium or faults injected into the file system.
 */
#include "document/pathrules.h"
#include "document/workfile.h"
#include "draw/colorconv.h"
#include "draw/fontsetup.h"
#include "editor/editorcore.h"
#include "editor/filecommands.h"
#include "faultyfilesystem.h"
#include "support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <memory>
#include <sys/mount.h>
#include <sys/resource.h>

using namespace quelvara;
using testsupport::fileBytes;
using testsupport::FileSizeLimit;
using testsupport::toBytes;
using testsupport::writeBytes;

namespace {

constexpr ColorRef Blue = rgb(0, 0, 255);
constexpr ColorRef Red = rgb(255, 0, 0);

// The colour and rows of the line between the first two rows, where it crosses the middle of the
// first column. Both cells draw their border there, one row apart: a pen of 5 gives 6 rows.
QPair<ColorRef, int> middleLine(const QImage& picture, const Timetable& table) {
    const int x = table.cellWidth() / 2;
    // With a cell height of 106 the border row is 107, and the loop below looks at rows 54 to 159.
    // Half a cell to each side takes in the whole thickness of this line without reaching the next
    // border.
    const int border = table.cellHeight() + 1;
    const QRgb line = picture.pixel(x, border);
    int rows = 0;
    // Counts matching pixels whether or not they touch, so text of the line's colour in this pixel
    // column would be counted too.
    for (int y = border - table.cellHeight() / 2; y < border + table.cellHeight() / 2; ++y)
        rows += picture.pixel(x, y) == line ? 1 : 0;
    return {fromQRgb(line), rows};
}

// Hidden entries are included because the keeper's lock file starts with a dot. Sorting by name
// gives the lists a fixed order to compare with.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// The table the editor keeps by itself is not what these tests look at.
QStringList withoutUnsaved(QStringList names) {
    // removeOne does nothing when the name is absent, so the filter also fits a folder the keeper
    // could not write to.
    names.removeOne(QStringLiteral("Sin grabar.log"));
    names.removeOne(QStringLiteral(".Sin grabar.lock"));
    return names;
}

// An editor run on its own drawing area.
struct Run {
    explicit Run(const QString& folder, FileSystem& files = systemFileSystem())
        : core(folder + QLatin1Char('/'), files) {
        // The core draws through this pointer to the member image, so a Run has to stay where it
        // was built.
        core.attachDrawingArea(DrawTarget{&area, {}, {}});
    }

    // A table as the user leaves it after editing a few cells.
    void makeTable(int columns, int rows) {
        // QVERIFY in a helper returns from the helper only: after a failure here the calling test
        // is marked as failed but still goes on.
        core.timetable().lineColor = Blue;
        core.timetable().lineThickness = 2;
        QVERIFY(core.newTable(columns, rows).caption.has_value());
        // The cells are written directly, without cellChanged, so the drawing area need not show
        // these edits. A test that needs the picture of them takes it from redrawn().
        Cell& first = core.timetable().cellAt(0, 0);
        first.text = "Lunes";
        first.format.backColor = rgb(255, 255, 0);
        first.format.bold = 1;
        Cell& last = core.timetable().cellAt(columns - 1, rows - 1);
        // Cell text holds one byte per accented letter, E1 and FA here, unlike work names, which
        // the tests pass in UTF-8.
        last.text = "Matem\xE1ticas y m\xFAsica";
        last.format.fontSize = 14;
        last.alignment = AlignCenter;
    }

    // Draws the table afresh from its current cells. The bitmap is cleared first so that nothing
    // of an earlier drawing remains, and copy() hands the caller pixels that later drawing cannot
    // change.
    QImage redrawn() {
        TableRenderer& renderer = core.tableRenderer();
        renderer.clearTableBitmap();
        renderer.renderTable(core.timetable());
        return renderer.tableBitmap().copy();
    }

    // The order of these members matters: the core points to the image and the commands refer to
    // the core. Members are destroyed in reverse order, so each outlives what uses it.
    QImage area{984, 536, QImage::Format_RGB32};
    EditorCore core;
    FileCommands files{core};
};

// A folder on a 64 KiB medium: a small tmpfs where mounting is allowed, otherwise a file size
// limit while the command runs, so the case runs everywhere.
class SmallMedium {
public:
    static constexpr rlim_t Size = 64 * 1024;

    // The folder must already exist, as it becomes the mount point. A mount hides what the folder
    // held before, so files meant for the medium are written after construction. Without the right
    // to mount, the call fails and mounted stays false.
    explicit SmallMedium(const QString& folder) : path(QFile::encodeName(folder)) {
        // The option size=64k is the same 65536 bytes as Size, so both ways of running give the
        // same room.
        mounted = ::mount("tmpfs", path.constData(), "tmpfs", 0, "size=64k") == 0;
    }
    ~SmallMedium() {
        // MNT_DETACH takes the mount out of the tree at once, even if something still holds it
        // open. This has to happen before the temporary folder around it is removed.
        if (mounted)
            ::umount2(path.constData(), MNT_DETACH);
    }
    // A copy would unmount the same path a second time when destroyed.
    SmallMedium(const SmallMedium&) = delete;
    SmallMedium& operator=(const SmallMedium&) = delete;

    // Runs the command and returns its result. The size limit exists only for the length of this
    // call, so the test's own writes before and after it are not cut short.
    template <class Command> CommandResult whileFull(Command command) {
        std::unique_ptr<FileSizeLimit> limit;
        if (!mounted)
            limit = std::make_unique<FileSizeLimit>(Size);
        return command();
    }

private:
    QByteArray path;
    bool mounted = false;
};

// The conditions under which a save has to fail. The switch in failedSavesKeepThePreviousFile sets
// up each of them before the editor is built.
enum class SaveFailure {
    MissingFolder,
    ParentIsAFile,
    Wildcard,
    FolderInTheWay,
    FullMedium,
    NameTooLong,
    FullWhileLinking,
    QuotaWhileRenaming
};

} // namespace

// Lets the enum travel through a QTest data column and QFETCH. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(SaveFailure)

class FileCommandsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls the private slots by itself: initTestCase once before the others, and a slot
    // ending in _data to fill the rows for the slot of the same name, which then runs once per
    // row.
    void initTestCase();
    void readOfAMissingFileChangesNothing();
    void refusedFilesChangeNothing_data();
    void refusedFilesChangeNothing();
    void readShowsTheTableSaved();
    void savedLinesAreTheLinesShownAfterACancelledNew();
    void workNamesInAnyScriptNameTheFiles();
    void failedSavesKeepThePreviousFile_data();
    void failedSavesKeepThePreviousFile();
    void readOnlyWorkFileIsReplaced();
    void exportWritesIntoTheWorkingFolder();
    void failedExportsSayWhy_data();
    void failedExportsSayWhy();
    void damagedValuesAreDrawnBounded();
};

void FileCommandsTest::initTestCase() {
    installFontSubstitutions();
}

void FileCommandsTest::readOfAMissingFileChangesNothing() {
    QTemporaryDir dir;
    Run run(dir.path());
    run.core.setWorkName("plan");
    const CommandResult result = run.files.readWorkFile();
    // The message consists of a heading, the work name and the outcome, parted by carriage return
    // and line feed.
    QCOMPARE(result.message, QStringLiteral("Fichero de trabajo : \r\nplan\r\nNo Existe ..."));
    QVERIFY(!result.caption);
    QVERIFY(!result.enableTableCommands);
    QVERIFY(!run.core.hasTable());
    QCOMPARE(run.core.timetable().columnCount(), 0);
}

void FileCommandsTest::refusedFilesChangeNothing_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("outcome");
    Timetable table;
    table.createTimetable(2, 2, Black, 1);
    QByteArray badCounts = toBytes(encodeWorkFile(table));
    // Only this byte differs from a valid file of a 2 by 2 table, so nothing else can be the
    // reason for the refusal.
    badCounts[426] = 60;
    const QString invalid = QStringLiteral("No es un fichero de trabajo valido ...");
    QTest::newRow("empty") << QByteArray() << false << invalid;
    QTest::newRow("no whole record") << QByteArray(435, 'x') << false << invalid;
    QTest::newRow("60 columns") << badCounts << false << invalid;
    QTest::newRow("a folder") << QByteArray() << true << QStringLiteral("No se puede leer ...");
}

// Reads each bad file twice: in an editor without a table, which must stay without one, and in an
// editor with a 3 by 2 table, whose cells and picture must stay as they were.
void FileCommandsTest::refusedFilesChangeNothing() {
    QFETCH(QByteArray, file);
    QFETCH(bool, folder);
    QFETCH(QString, outcome);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a\u00F1o.log"));
    if (folder)
        QVERIFY(QDir().mkdir(path));
    else
        writeBytes(path, file);
    const QString message = QStringLiteral("Fichero de trabajo : \r\na\u00F1o\r\n") + outcome;

    Run fresh(dir.path());
    // These are the UTF-8 bytes C3 B1 of the letter U+00F1 used in the path above, so both name
    // the same file.
    fresh.core.setWorkName("a\xC3\xB1o");
    const CommandResult first = fresh.files.readWorkFile();
    QCOMPARE(first.message, message);
    QVERIFY(!first.caption && !first.enableTableCommands);
    QVERIFY(!fresh.core.hasTable());
    QCOMPARE(fresh.core.timetable().columnCount(), 0);

    Run editing(dir.path());
    editing.makeTable(3, 2);
    const auto cells = editing.core.timetable().cells();
    // Taken before the read, as the drawing area itself is what the read might change.
    const QImage shown = editing.area.copy();
    editing.core.setWorkName("a\xC3\xB1o");
    QCOMPARE(editing.files.readWorkFile().message, message);
    QVERIFY(editing.core.hasTable());
    QVERIFY(editing.core.timetable().cells() == cells);
    QCOMPARE(editing.area, shown);
}

void FileCommandsTest::readShowsTheTableSaved() {
    QTemporaryDir dir;
    Run before(dir.path());
    before.makeTable(7, 5);
    before.core.setWorkName("semana");
    QVERIFY(!before.files.workFileExists());
    QVERIFY(!before.files.saveWorkFile().message);
    QVERIFY(before.files.workFileExists());
    // Makes the keeper write now, so the listing below does not depend on when it would have done
    // so by itself.
    before.core.unsavedKeeper().flush();
    QCOMPARE(entries(dir.path()),
             (QStringList{".Sin grabar.lock", "Sin grabar.log", "semana.log"}));

    Run after(dir.path());
    // The mouse settings get known values before the read, so the checks at the end can tell that
    // reading leaves them alone.
    after.core.copySource = QPoint(3, 2);
    after.core.leftMouseMode = PasteCell;
    after.core.rightMouseMode = FavouriteColors;
    after.core.setWorkName("semana");
    const CommandResult result = after.files.readWorkFile();
    QCOMPARE(result.caption, QStringLiteral("Ancho : 140 Alto : 106 filas : 5 columnas : 7"));
    QVERIFY(!result.message);
    QVERIFY(result.enableTableCommands);
    QVERIFY(after.core.hasTable());
    QVERIFY(after.core.timetable().cells() == before.core.timetable().cells());
    QCOMPARE(after.core.timetable().lineColor, Blue);
    QCOMPARE(after.core.timetable().lineThickness, 2);
    // What the drawing area shows is the table as its editor draws it.
    QCOMPARE(after.area, before.redrawn());
    QCOMPARE(after.core.copySource, QPoint(3, 2));
    QCOMPARE(after.core.leftMouseMode, PasteCell);
    QCOMPARE(after.core.rightMouseMode, FavouriteColors);
}

// A cancelled "Nuevo" keeps its line choices, and the table is drawn with them: the screen, the
// exported bitmap and the saved file show one colour and one thickness, also on the next "Leer".
void FileCommandsTest::savedLinesAreTheLinesShownAfterACancelledNew() {
    QTemporaryDir dir;
    Timetable thin;
    thin.createTimetable(3, 2, Black, 1);
    // The file starts with black lines of thickness 1, so the red 5 found at the end can only come
    // from the choices made below.
    writeBytes(dir.filePath("semana.log"), toBytes(encodeWorkFile(thin)));
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));

    Run run(dir.path());
    run.core.setWorkName("semana");
    QVERIFY(run.files.readWorkFile().caption);
    // The old lines are taken first, then the table is changed, then linesChanged is given the old
    // state. The cell edit below keeps the same order, with a copy of the cell rather than a
    // reference, which would already show the new text.
    const TableLines before = run.core.tableLines();
    run.core.timetable().lineThickness = 5;
    run.core.timetable().lineColor = Red;
    run.core.linesChanged(before);
    const Cell edited = run.core.timetable().cellAt(1, 0);
    run.core.timetable().cellAt(1, 0).text = "Recreo";
    run.core.cellChanged(QPoint(1, 0), edited);
    const CommandResult exported = run.files.exportBitmap();
    const CommandResult saved = run.files.saveWorkFile();

    Run next(dir.path());
    next.core.setWorkName("semana");
    const CommandResult read = next.files.readWorkFile();
    // Put back before the checks that follow, because a failed check returns from the test at once
    // and would leave later cases in a folder that is being deleted.
    QDir::setCurrent(previous);
    QCOMPARE(exported.message, QStringLiteral("Exportado a bitmap cortado .."));
    QVERIFY(!saved.message);
    QVERIFY(read.caption);

    const Timetable& table = run.core.timetable();
    // A thickness of 5 drawn twice, one row apart, covers 5 + 1 = 6 rows. The lines first read
    // from the file would give black and 1 + 1 = 2.
    const QPair<ColorRef, int> shown{Red, 6};
    QCOMPARE(middleLine(run.area, table), shown);
    QCOMPARE(middleLine(QImage(dir.filePath("semana.bmp")), table), shown);
    QCOMPARE(next.core.timetable().lineThickness, 5);
    QCOMPARE(next.core.timetable().lineColor, Red);
    QCOMPARE(next.area, run.area);
}

// A work name is a file name: kept in its own script for the work file, the bitmap and the
// messages.
void FileCommandsTest::workNamesInAnyScriptNameTheFiles() {
    // Seven Cyrillic letters of two bytes each in UTF-8, so toStdString passes 14 bytes as the
    // work name.
    const QString name = QStringLiteral("\u0413\u043E\u0440\u0430\u0440\u0456\u0439");
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    Run run(dir.path());
    run.core.setWorkName(name.toStdString());
    // Has to come before the save, while no file of that name exists.
    const CommandResult missing = run.files.readWorkFile();
    run.makeTable(3, 2);
    const CommandResult saved = run.files.saveWorkFile();
    const CommandResult exported = run.files.exportBitmap();
    QDir::setCurrent(previous);
    QCOMPARE(missing.message, "Fichero de trabajo : \r\n" + name + "\r\nNo Existe ...");
    QVERIFY(!saved.message);
    QCOMPARE(exported.message, QStringLiteral("Exportado a bitmap cortado .."));
    QCOMPARE(fileBytes(dir.filePath(name + ".log")), toBytes(encodeWorkFile(run.core.timetable())));
    QVERIFY(QFileInfo(dir.filePath(name + ".bmp")).isFile());
}

// Five rows expect error 52, for a name or place that cannot be written, and three expect error
// 61, for lack of room.
void FileCommandsTest::failedSavesKeepThePreviousFile_data() {
    QTest::addColumn<SaveFailure>("failure");
    QTest::addColumn<QString>("message");
    const QString badName = QStringLiteral("Err:  52 Bad file name or number");
    QTest::newRow("missing folder") << SaveFailure::MissingFolder << badName;
    QTest::newRow("parent is a file") << SaveFailure::ParentIsAFile << badName;
    QTest::newRow("wildcard") << SaveFailure::Wildcard << badName;
    QTest::newRow("folder in the way") << SaveFailure::FolderInTheWay << badName;
    QTest::newRow("full medium") << SaveFailure::FullMedium << QStringLiteral("Err:  61 Disk full");
    QTest::newRow("name too long in bytes") << SaveFailure::NameTooLong << badName;
    // A full disk says so at whatever step it strikes, the name's link and rename included;
    // it stays full through the retry.
    QTest::newRow("full disk while linking")
        << SaveFailure::FullWhileLinking << QStringLiteral("Err:  61 Disk full");
    QTest::newRow("quota while renaming")
        << SaveFailure::QuotaWhileRenaming << QStringLiteral("Err:  61 Disk full");
}

// Sets up one failure, records the folder, saves a table of the largest size and checks that the
// message is right, the earlier file is unchanged and no other file is left behind.
void FileCommandsTest::failedSavesKeepThePreviousFile() {
    QFETCH(SaveFailure, failure);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QString folder = dir.path();
    QString name = QStringLiteral("semana");
    std::unique_ptr<SmallMedium> medium;
    testsupport::Injection injection;
    switch (failure) {
    case SaveFailure::MissingFolder:
        folder = dir.filePath("missing");
        break;
    case SaveFailure::ParentIsAFile:
        writeBytes(dir.filePath("plain"), "not a folder");
        folder = dir.filePath("plain");
        break;
    case SaveFailure::Wildcard:
        name = QStringLiteral("se*ana");
        // The file system itself accepts an asterisk, so this file really exists and would be
        // overwritten if the name were not refused.
        writeBytes(dir.filePath("se*ana.log"), "the table before");
        break;
    case SaveFailure::FolderInTheWay:
        // The folder bears the work file's name and is not empty, so it can be neither replaced by
        // a rename nor removed as an empty folder.
        QVERIFY(QDir(dir.path()).mkpath("semana.log/inside"));
        break;
    case SaveFailure::NameTooLong:
        // 200 characters, but 400 bytes in the file system.
        name = QString(200, QChar(0x0413));
        break;
    case SaveFailure::FullMedium:
        folder = dir.filePath("small");
        QVERIFY(QDir().mkdir(folder));
        // The medium comes before the file: a file written first would vanish under the mount.
        medium = std::make_unique<SmallMedium>(folder);
        writeBytes(folder + "/semana.log", "the table before");
        break;
    case SaveFailure::FullWhileLinking:
        injection = {testsupport::Call::Link, 1, testsupport::Fault::Every, ENOSPC};
        writeBytes(dir.filePath("semana.log"), "the table before");
        break;
    case SaveFailure::QuotaWhileRenaming:
        // An exceeded quota is a different error code from a full disk, yet the user must get the
        // same message, error 61.
        injection = {testsupport::Call::Rename, 1, testsupport::Fault::Every, EDQUOT};
        writeBytes(dir.filePath("semana.log"), "the table before");
        break;
    }
    // Recorded before the Run exists, so the list holds none of the keeper's files. That is why
    // the later lists pass through withoutUnsaved.
    const QStringList entriesBefore = entries(dir.path());
    const QByteArray fileBefore = fileBytes(dir.filePath(name + ".log"));

    testsupport::FaultyFileSystem faulty;
    Run run(folder, faulty);
    // The largest table, with the longest text in every cell, makes a file that does not fit into
    // the room left on the 64 KiB medium.
    run.makeTable(MaxColumns, MaxRows);
    for (const Cell& cell : run.core.timetable().cells())
        run.core.timetable().cellAt(cell.column, cell.row).text = std::string(CellTextMax, 'x');
    run.core.setWorkName(name.toStdString());
    // The keeper writes its pending table before the fault is armed, so the fault meets the save
    // and not the keeper.
    run.core.unsavedKeeper().flush();
    faulty.inject(injection);
    const CommandResult result = medium
                                     ? medium->whileFull([&] { return run.files.saveWorkFile(); })
                                     : run.files.saveWorkFile();
    QCOMPARE(result.message, message);
    QVERIFY(!result.caption);
    run.core.unsavedKeeper().flush();
    // An extra name here would be something the failed save left behind, such as a partly written
    // file.
    QCOMPARE(withoutUnsaved(entries(dir.path())), entriesBefore);
    QCOMPARE(fileBytes(dir.filePath(name + ".log")), fileBefore);
    if (medium)
        QCOMPARE(withoutUnsaved(entries(folder)), QStringList{"semana.log"});
    // In these three cases an earlier semana.log stood in the folder being saved to. In the others
    // there is no such file to read there, and the expected content is empty.
    const bool hadFile = failure == SaveFailure::FullMedium ||
                         failure == SaveFailure::FullWhileLinking ||
                         failure == SaveFailure::QuotaWhileRenaming;
    QCOMPARE(fileBytes(folder + "/semana.log"),
             hadFile ? QByteArray("the table before") : QByteArray());
}

// As root the mode refuses nothing; the save must succeed in both cases.
void FileCommandsTest::readOnlyWorkFileIsReplaced() {
    QTemporaryDir dir;
    const QString path = dir.filePath("semana.log");
    writeBytes(path, "the table before");
    // The mode protects the file's content, not its name: putting another file in its place needs
    // write permission on the folder only.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    Run run(dir.path());
    run.makeTable(2, 3);
    run.core.setWorkName("semana");
    QVERIFY(run.files.workFileExists());
    QVERIFY(!run.files.saveWorkFile().message);
    QCOMPARE(fileBytes(path), toBytes(encodeWorkFile(run.core.timetable())));
    run.core.unsavedKeeper().flush();
    QCOMPARE(entries(dir.path()),
             (QStringList{".Sin grabar.lock", "Sin grabar.log", "semana.log"}));
}

// Uses two folders to tell the destinations apart: the bitmap must appear in the current
// directory, and the Run's own folder must hold nothing but the keeper's files.
void FileCommandsTest::exportWritesIntoTheWorkingFolder() {
    QTemporaryDir work;
    QTemporaryDir data;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work.path()));
    Run run(data.path());
    run.makeTable(4, 3);
    run.core.setWorkName("plan1");
    const CommandResult result = run.files.exportBitmap();
    QDir::setCurrent(previous);
    QCOMPARE(result.message, QStringLiteral("Exportado a bitmap cortado .."));
    QCOMPARE(entries(work.path()), QStringList{"plan1.bmp"});
    run.core.unsavedKeeper().flush();
    QCOMPARE(entries(data.path()), (QStringList{".Sin grabar.lock", "Sin grabar.log"}));
    QImageReader reader(work.filePath("plan1.bmp"));
    const Cell& last = run.core.timetable().cellAt(3, 2);
    // The bitmap ends just past the last cell instead of having the 984 by 536 size of the drawing
    // area. If that cell ended at 419 and 317, the size would be 421 by 319.
    QCOMPARE(reader.size(), QSize(last.right + 2, last.bottom + 2));
}

// An empty inTheWay means that no folder is created, so in that row the name alone must cause the
// error.
void FileCommandsTest::failedExportsSayWhy_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("inTheWay");
    QTest::newRow("folder of that name") << "plan1"
                                         << "plan1.bmp";
    QTest::newRow("wildcard") << "pl*n1"
                              << "";
}

void FileCommandsTest::failedExportsSayWhy() {
    QFETCH(QString, name);
    QFETCH(QString, inTheWay);
    QTemporaryDir work;
    if (!inTheWay.isEmpty())
        QVERIFY(QDir(work.path()).mkdir(inTheWay));
    // Listed after the blocking folder is made, so the final comparison shows both that it is
    // still there and that no bitmap was added.
    const QStringList before = entries(work.path());
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work.path()));
    Run run(work.path());
    run.makeTable(2, 2);
    run.core.setWorkName(name.toStdString());
    const CommandResult result = run.files.exportBitmap();
    QDir::setCurrent(previous);
    QCOMPARE(result.message, QStringLiteral("Err:  52 Bad file name or number"));
    run.core.unsavedKeeper().flush();
    QCOMPARE(withoutUnsaved(entries(work.path())), before);
}

// Values no dialog gives are kept as read but drawn as the largest a dialog gives, so a
// damaged file draws in bounded time.
void FileCommandsTest::damagedValuesAreDrawnBounded() {
    QTemporaryDir dir;
    // Writes a work file of one column and two rows, with the given line thickness and the given
    // font size in both cells.
    const auto savedTable = [&](int thickness, int points, const char* name) {
        Timetable table;
        table.createTimetable(1, 2, Black, thickness);
        for (const Cell& cell : table.cells()) {
            Cell& c = table.cellAt(cell.column, cell.row);
            // 32767 is the largest value of this 16-bit type, so the cast changes neither of the
            // sizes used below.
            c.format.fontSize = std::int16_t(points);
            c.text = "L";
        }
        writeBytes(dir.filePath(QString::fromLatin1(name) + ".log"),
                   toBytes(encodeWorkFile(table)));
    };
    savedTable(32767, 32767, "damaged");
    // 10 and 200 are the limits used for drawing, so this file shows what the damaged one must
    // look like.
    savedTable(10, 200, "largest");

    Run damaged(dir.path());
    damaged.core.setWorkName("damaged");
    QVERIFY(damaged.files.readWorkFile().caption);
    // The values in memory stay at 32767. The bound applies to the drawing alone, which the
    // picture comparison at the end confirms.
    QCOMPARE(damaged.core.timetable().lineThickness, 32767);
    QCOMPARE(damaged.core.timetable().cellAt(0, 1).format.fontSize, 32767);

    Run largest(dir.path());
    largest.core.setWorkName("largest");
    QVERIFY(largest.files.readWorkFile().caption);
    QCOMPARE(damaged.area, largest.area);
}

// The class with Q_OBJECT is declared in this source file, so the generated moc code is included
// below it, where the class is already known.
QTEST_MAIN(FileCommandsTest)
#include "tst_editor_filecommands.moc"
