/*
 * Makes chosen file calls fail inside the saving, copy-keeping, exporting and loading code, then
 * checks what is reported and what is left on disk. Two tables of cases say which call goes wrong,
 * at which occurrence and how, and the data functions cross them with the operations so that each
 * pairing is a row of its own. A test body puts known bytes in a fresh folder, runs one operation
 * through a FaultyFileSystem and compares outcome, bytes and folder listing. It also demands that
 * the faulted call was reached, since a fault that never fires would prove nothing.
 */
#include "document/favouritesfile.h"
#include "document/workfile.h"
#include "document/workfileio.h"
#include "editor/unsavedkeeper.h"
#include "export/exportoptions.h"
#include "export/workfileexporter.h"
#include "faultyfilesystem.h"
#include "files/fileerror.h"
#include "support.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>

using namespace quelvara;
using namespace testsupport;

// QTest columns hold only types known to Qt's metatype system, and both types are columns below.
// The macro has to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(testsupport::Call)
Q_DECLARE_METATYPE(testsupport::Fault)

namespace {

// The first four write and the last three read. Rows carry the value as a plain int, so this enum
// needs no metatype of its own.
enum Operation { Save, FavouritesWrite, Keeper, Export, Load, FavouritesRead, ExportRead };

// Hidden entries count, so that a lock file or a leftover whose name starts with a dot shows up.
// Sorting by name lets the result be compared with a fixed list.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

std::string nativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// The defaults with two squares recoloured: the new content written over the default palette in
// writeFaults(), and the stored content that readFaults() must get back or do without.
FavouritePalette someColours() {
    FavouritePalette palette = defaultFavourites();
    palette.square(3, 2).color = rgb(1, 2, 3);
    palette.square(12, 9).color = rgb(200, 100, 50);
    return palette;
}

// The exporter's run for one work file and one output, through `files`.
WorkFileExporter::Outcome exportOne(FileSystem& files, const QString& input, const QString& output,
                                    QString& message) {
    // argv points into these strings, so they must outlive it and stay unresized. The first one
    // fills the program name's place, which is why the count passed on is 3.
    std::string arguments[] = {"quelvara-export", nativePath(input), nativePath(output)};
    char* argv[] = {arguments[0].data(), arguments[1].data(), arguments[2].data()};
    const ExportOptions options = ExportOptions::parse(3, argv);
    WorkFileExporter exporter("", files);
    const WorkFileExporter::Outcome outcome = exporter.run(options);
    message = exporter.error();
    return outcome;
}

// The exporter's words for the errnos of the table.
QString reasonFor(int error) {
    // Only rows that end in an error get here. The one that reaches the default is the file
    // replaced by a device, whose error is 0.
    switch (error) {
    case ENOSPC:
        return QStringLiteral("no queda espacio");
    case EDQUOT:
        return QStringLiteral("se ha llenado la cuota de disco");
    case EACCES:
        return QStringLiteral("permiso denegado");
    case EROFS:
        return QStringLiteral("el disco es de solo lectura");
    case EIO:
        return QStringLiteral("error de entrada/salida del disco");
    default:
        return QStringLiteral("no es un fichero normal");
    }
}

// What a write fault does, for each of the writers.
struct WriteCase {
    std::string name;
    Call call;
    // Counted from 1: the folder's sync is the second Fsync of a save, so its row says 2.
    int nth;
    Fault fault;
    // The errno the faulted call gives, or 0 for a short write, which transfers less without
    // failing.
    int error;
    int number;      // the error the save reports, 0 when it succeeds
    bool newInPlace; // the new bytes have replaced the old
};

// Meant for the three errnos of the loop in writeCases(). Anything but ENOSPC and EACCES comes out
// as ErrDiskMedia, so the EDQUOT row spells out ErrDiskFull itself.
int shownFor(int error) {
    return error == ENOSPC ? ErrDiskFull : error == EACCES ? ErrPermissionDenied : ErrDiskMedia;
}

// Every step of a save, each failing with a full disk, a refusal and a media error: an open is
// 52 whatever the cause, any later step says its errno.
std::vector<WriteCase> writeCases() {
    struct Step {
        const char* name;
        Call call;
        int nth;
    };
    // Fsync stands here twice: the first goes to the file before it gets its name, the second to
    // the folder after the rename.
    const Step steps[] = {{"creating", Call::OpenUnnamed, 1},
                          {"writing", Call::Write, 1},
                          {"keeping the mode", Call::Fchmod, 1},
                          {"syncing", Call::Fsync, 1},
                          {"linking", Call::Link, 1},
                          {"renaming", Call::Rename, 1},
                          {"syncing the folder", Call::Fsync, 2}};
    std::vector<WriteCase> cases;
    for (const int error : {ENOSPC, EACCES, EIO}) {
        for (const Step& step : steps) {
            const bool open = step.call == Call::OpenUnnamed;
            // A full disk stays full: a single ENOSPC is cleaned up and retried.
            const Fault fault = error == ENOSPC ? Fault::Every : Fault::Error;
            // The last value is true only for the folder's sync: the rename is done by then, so
            // the save reports an error although the new bytes are in place. "EIO syncing the
            // folder", for instance, expects ErrDiskMedia together with the new content.
            cases.push_back({std::string(strerrorname_np(error)) + " " + step.name, step.call,
                             step.nth, fault, error, open ? ErrBadFileName : shownFor(error),
                             step.call == Call::Fsync && step.nth == 2});
        }
    }
    // Cases outside the grid above. Those with number 0 are troubles the writers must get over by
    // themselves, ending with the new bytes in place: "no unnamed files", for one, has to reach
    // the target without an unnamed file.
    const WriteCase others[] = {
        {"EDQUOT writing", Call::Write, 1, Fault::Every, EDQUOT, ErrDiskFull, false},
        {"ENOSPC once, creating", Call::OpenUnnamed, 1, Fault::Error, ENOSPC, 0, true},
        {"ENOSPC once, writing", Call::Write, 1, Fault::Error, ENOSPC, 0, true},
        {"EDQUOT once, renaming", Call::Rename, 1, Fault::Error, EDQUOT, 0, true},
        {"EROFS creating", Call::OpenUnnamed, 1, Fault::Error, EROFS, ErrBadFileName, false},
        {"EINTR", Call::Write, 1, Fault::Error, EINTR, 0, true},
        {"short write", Call::Write, 1, Fault::Short, 0, 0, true},
        {"no unnamed files", Call::OpenUnnamed, 1, Fault::Error, EOPNOTSUPP, 0, true},
        // Not allowed to give the file away: it keeps the writer's own owner and group.
        {"EPERM giving owner and group", Call::Fchown, 1, Fault::Every, EPERM, 0, true},
        {"EIO giving owner and group", Call::Fchown, 1, Fault::Every, EIO, ErrDiskMedia, false},
    };
    cases.insert(cases.end(), std::begin(others), std::end(others));
    return cases;
}

struct ReadCase {
    const char* name;
    Call call;
    int nth;
    Fault fault;
    int error;
    // Whether the operation must succeed in spite of the fault.
    bool read;
};

// An interrupted or short read is no failure and has to be carried on to the end. A short read
// followed by EIO must refuse the file even though some bytes did arrive.
const ReadCase readCases[] = {
    {"EIO reading", Call::Read, 1, Fault::Error, EIO, false},
    {"EACCES reading", Call::Read, 1, Fault::Error, EACCES, false},
    {"short read, then EIO", Call::Read, 1, Fault::ShortThenError, EIO, false},
    {"EACCES opening", Call::Open, 1, Fault::Error, EACCES, false},
    {"EIO opening", Call::Open, 1, Fault::Error, EIO, false},
    // Whether the file is there is asked of the seam too.
    {"ENOENT looking", Call::Stat, 1, Fault::Error, ENOENT, false},
    {"EINTR", Call::Read, 1, Fault::Error, EINTR, true},
    {"short read", Call::Read, 1, Fault::Short, 0, true},
    {"replaced by a device once open", Call::Fstat, 1, Fault::NotRegular, 0, false},
};

} // namespace

// Qt calls each _data slot first and then the slot of the same name once per row. Every call makes
// its own folder and file system, so no row depends on another.
class FileFaultsTest : public QObject {
    Q_OBJECT

private slots:
    void writeFaults_data();
    void writeFaults();
    void readFaults_data();
    void readFaults();
};

// The 31 cases (7 steps with 3 errnos, plus 10 others) times 4 operations give 124 rows.
void FileFaultsTest::writeFaults_data() {
    QTest::addColumn<int>("operation");
    QTest::addColumn<Call>("call");
    QTest::addColumn<int>("nth");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("newInPlace");
    const std::pair<Operation, const char*> operations[] = {{Save, "save"},
                                                            {FavouritesWrite, "favourites"},
                                                            {Keeper, "unsaved copy"},
                                                            {Export, "export"}};
    for (const auto& [operation, what] : operations) {
        for (const WriteCase& c : writeCases()) {
            // The values must follow the order of the columns above, and the name has to tell rows
            // apart, as in "export, EIO syncing the folder".
            QTest::addRow("%s, %s", what, c.name.c_str())
                << int(operation) << c.call << c.nth << c.fault << c.error << c.number
                << c.newInPlace;
        }
    }
}

// Old bytes whole unless the new ones replaced them; no temporary file left; the error said,
// and by the exporter in its own words.
void FileFaultsTest::writeFaults() {
    QFETCH(int, operation);
    QFETCH(Call, call);
    QFETCH(int, nth);
    QFETCH(Fault, fault);
    QFETCH(int, error);
    QFETCH(int, number);
    QFETCH(bool, newInPlace);
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    QString target;
    QByteArray oldBytes;
    QByteArray newBytes;
    FaultyFileSystem faulty;
    const Injection injection{call, nth, fault, error};

    if (operation == Keeper) {
        // Atomic because the keeper can write on a thread of its own, and the callback may come
        // from there. Declared before the keeper so that it outlives it.
        std::atomic<int> lost = 0;
        UnsavedKeeper keeper(faulty, nativePath(folder));
        keeper.whenCopyIsLost([&lost] { ++lost; });
        const Timetable before = namedTable(4, 3);
        const Timetable after = namedTable(7, 5);
        keeper.tableChanged(before);
        // Waits for the copy to be written; without it the comparison below could read the file
        // too early.
        keeper.flush();
        target = folder + "Sin grabar.log";
        oldBytes = toBytes(encodeWorkFile(before));
        newBytes = toBytes(encodeWorkFile(after));
        QCOMPARE(fileBytes(target), oldBytes);
        // Armed only now, because the first copy goes through the same file system and has to
        // succeed.
        faulty.inject(injection);
        keeper.tableChanged(after);
        keeper.flush();
        // A failed folder sync counts as a loss too, although the new bytes are already in the
        // file.
        QCOMPARE(int(lost), number == 0 ? 0 : 1);
    } else if (operation == Export) {
        // A folder apart from the target's, so that the listing at the end shows only what the
        // faulty export left.
        QTemporaryDir inputs;
        const QString input = inputs.filePath("semana.log");
        writeBytes(input, toBytes(encodeWorkFile(namedTable(7, 5))));
        QString message;
        // A run on the real file system supplies the expected picture. Comparing with it relies on
        // the exporter giving the same bytes for the same table.
        QCOMPARE(exportOne(systemFileSystem(), input, inputs.filePath("clean.bmp"), message),
                 WorkFileExporter::Done);
        newBytes = fileBytes(inputs.filePath("clean.bmp"));
        target = folder + "semana.bmp";
        // Need not be a picture: it only has to come through a failed export unchanged.
        oldBytes = "an older picture";
        writeBytes(target, oldBytes);
        faulty.inject(injection);
        const WorkFileExporter::Outcome outcome = exportOne(faulty, input, target, message);
        if (number == 0) {
            QCOMPARE(outcome, WorkFileExporter::Done);
        } else {
            QCOMPARE(outcome, WorkFileExporter::WriteFailed);
            // The words follow the errno, not the number: a refusal while creating is
            // ErrBadFileName for a save, yet the exporter still says "permiso denegado".
            QCOMPARE(message, "no se pudo escribir " + target + ": " + reasonFor(error));
        }
    } else {
        if (operation == Save) {
            target = folder + "semana.log";
            oldBytes = toBytes(encodeWorkFile(namedTable(4, 3)));
            newBytes = toBytes(encodeWorkFile(namedTable(7, 5)));
        } else {
            target = folder + FavouritesFileName;
            oldBytes = toBytes(favouritesBytes(defaultFavourites()));
            newBytes = toBytes(favouritesBytes(someColours()));
        }
        writeBytes(target, oldBytes);
        faulty.inject(injection);
        const FileError result = operation == Save
                                     ? saveWorkFile(faulty, nativePath(target), namedTable(7, 5))
                                     : storeFavourites(faulty, someColours(), nativePath(target));
        // The number can be coarser than the cause, so both are checked: EROFS while creating
        // gives ErrBadFileName, with EROFS kept in osError.
        QCOMPARE(result.number(), number);
        if (number != 0)
            QCOMPARE(result.osError, error);
    }
    QVERIFY2(faulty.calls(call) >= nth, "the fault was never reached");
    QCOMPARE(fileBytes(target), newInPlace ? newBytes : oldBytes);
    QStringList expected{QFileInfo(target).fileName()};
    // The keeper is gone by now, but its lock file stays in the folder and sorts first.
    if (operation == Keeper)
        expected.prepend(QStringLiteral(".Sin grabar.lock"));
    QCOMPARE(entries(dir.path()), expected);
}

// 9 cases times 3 operations give 27 rows.
void FileFaultsTest::readFaults_data() {
    QTest::addColumn<int>("operation");
    QTest::addColumn<Call>("call");
    QTest::addColumn<int>("nth");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("read");
    const std::pair<Operation, const char*> operations[] = {
        {Load, "load"}, {FavouritesRead, "favourites"}, {ExportRead, "export"}};
    for (const auto& [operation, what] : operations) {
        for (const ReadCase& c : readCases) {
            QTest::addRow("%s, %s", what, c.name)
                << int(operation) << c.call << c.nth << c.fault << c.error << c.read;
        }
    }
}

// A read that fails anywhere refuses the file: nothing of it is taken, the file stays; the
// exporter says why.
void FileFaultsTest::readFaults() {
    QFETCH(int, operation);
    QFETCH(Call, call);
    QFETCH(int, nth);
    QFETCH(Fault, fault);
    QFETCH(int, error);
    QFETCH(bool, read);
    QTemporaryDir dir;
    // Armed from the start, unlike in writeFaults(): the input files are written by writeBytes(),
    // which does not go through this object.
    FaultyFileSystem faulty({call, nth, fault, error});
    if (operation == Load || operation == ExportRead) {
        const QString path = dir.filePath("semana.log");
        const Timetable stored = namedTable(MaxColumns, MaxRows);
        const QByteArray bytes = toBytes(encodeWorkFile(stored));
        writeBytes(path, bytes);
        if (operation == Load) {
            const Timetable before = namedTable(2, 2);
            // Starts as a known 2 by 2 table, so that a refused load can be shown to have left it
            // as it was.
            Timetable table = before;
            FileError failure;
            const WorkFileRead outcome = loadWorkFile(faulty, nativePath(path), table, &failure);
            QCOMPARE(outcome, read ? WorkFileRead::Read : WorkFileRead::Unreadable);
            QCOMPARE(toBytes(encodeWorkFile(table)),
                     read ? bytes : toBytes(encodeWorkFile(before)));
            // The device case has no errno behind it, so there is none to compare.
            if (!read && fault != Fault::NotRegular)
                QCOMPARE(failure.osError, error);
        } else {
            QTemporaryDir outputs;
            QString message;
            const WorkFileExporter::Outcome outcome =
                exportOne(faulty, path, outputs.filePath("semana.bmp"), message);
            // For the exporter ENOENT means a missing file, not a refused one, and the message
            // gives both names it tried, here semana.log and semana.log.log. A plain load reports
            // the same fault as Unreadable.
            if (call == Call::Stat) {
                QCOMPARE(outcome, WorkFileExporter::Missing);
                QCOMPARE(message,
                         QStringLiteral("no existe el fichero de trabajo %1 ni %1.log").arg(path));
            } else {
                QCOMPARE(outcome, read ? WorkFileExporter::Done : WorkFileExporter::Refused);
                if (!read)
                    QCOMPARE(message, "no se puede leer " + path + ": " + reasonFor(error));
            }
        }
        QCOMPARE(fileBytes(path), bytes);
    } else {
        const QString path = dir.filePath(FavouritesFileName);
        writeBytes(path, toBytes(favouritesBytes(someColours())));
        // No error comes back from here, so the palette itself has to show the outcome: the stored
        // colours, or what readFavourites() makes of no bytes at all.
        const FavouritePalette palette = loadFavourites(faulty, nativePath(path));
        QVERIFY(palette == (read ? someColours() : readFavourites({})));
    }
    QVERIFY2(faulty.calls(call) >= nth, "the fault was never reached");
    // Only the input may be there: reading neither removes it nor adds anything beside it.
    QCOMPARE(entries(dir.path()).size(), 1);
}

// Q_OBJECT stands in a .cpp file, so the generated .moc has to be included here, after the class.
QTEST_MAIN(FileFaultsTest)
#include "tst_editor_filefaults.moc"
