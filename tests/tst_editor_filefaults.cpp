/*
 * Makes one chosen system call misbehave while a work file, a favourites file or the unsaved copy
 * is written or read, then checks the bytes on disk, the folder and what is reported.
 * FaultyFileSystem holds the fault and counts calls; it is in force only while a UseFileSystem
 * object is in scope. Old files are therefore prepared before that scope and the disk is examined
 * after it. The data functions cross each operation with each case, which gives 3 x 12 write rows
 * and 2 x 6 read rows.
 */
#include "document/favouritesfile.h"
#include "document/workfile.h"
#include "document/workfileio.h"
#include "editor/unsavedkeeper.h"
#include "faultyfilesystem.h"
#include "files/fileerror.h"
#include "support.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>

using namespace quelvara;
using namespace testsupport;

// Both types travel through test data columns and QFETCH, which needs them registered as
// metatypes.
Q_DECLARE_METATYPE(testsupport::Call)
Q_DECLARE_METATYPE(testsupport::Fault)

namespace {

// The first three write and the last two read. The value passes through the data table as an int,
// so it needs no metatype.
enum Operation { Save, FavouritesWrite, Keeper, Load, FavouritesRead };

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// The functions under test take paths as bytes in the file system's encoding.
std::string nativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Two squares differ from the defaults, so old and new bytes are never the same and a refused read
// cannot pass for a good one.
FavouritePalette someColours() {
    FavouritePalette palette = defaultFavourites();
    palette.square(3, 2).color = rgb(1, 2, 3);
    palette.square(12, 9).color = rgb(200, 100, 50);
    return palette;
}

// What a write fault does, for each of the writers.
struct WriteCase {
    const char* name;
    Call call;
    // Counts calls of this kind from 1: in the Fsync rows 1 is the file and 2 is its folder.
    int nth;
    Fault fault;
    // The errno the call fails with; 0 where the fault is not an error, as with a short write.
    int error;
    int number;      // the error the save reports, 0 when it succeeds
    bool newInPlace; // the new bytes have replaced the old
};

// The step matters as much as the errno: ENOSPC while writing reports a full disk, but while
// linking a bad file name. An interrupted or short write is carried on, and where unnamed files
// are not supported another way is found, so these three report 0 and leave the new bytes. The
// folder is synced after the rename, so a failure there is reported although the new file is
// already in place.
const WriteCase writeCases[] = {
    {"EIO", Call::Write, 1, Fault::Error, EIO, ErrDiskMedia, false},
    {"ENOSPC", Call::Write, 1, Fault::Error, ENOSPC, ErrDiskFull, false},
    {"EDQUOT", Call::Write, 1, Fault::Error, EDQUOT, ErrDiskFull, false},
    {"EACCES", Call::OpenUnnamed, 1, Fault::Error, EACCES, ErrBadFileName, false},
    {"EROFS", Call::OpenUnnamed, 1, Fault::Error, EROFS, ErrBadFileName, false},
    {"EINTR", Call::Write, 1, Fault::Error, EINTR, 0, true},
    {"short write", Call::Write, 1, Fault::Short, 0, 0, true},
    {"no unnamed files", Call::OpenUnnamed, 1, Fault::Error, EOPNOTSUPP, 0, true},
    {"EIO syncing the file", Call::Fsync, 1, Fault::Error, EIO, ErrDiskMedia, false},
    {"EIO syncing the folder", Call::Fsync, 2, Fault::Error, EIO, ErrDiskMedia, true},
    {"ENOSPC linking", Call::Link, 1, Fault::Error, ENOSPC, ErrBadFileName, false},
    {"EIO renaming", Call::Rename, 1, Fault::Error, EIO, ErrBadFileName, false},
};

struct ReadCase {
    const char* name;
    Call call;
    int nth;
    Fault fault;
    int error;
    // True when the whole content must arrive in spite of the fault.
    bool read;
};

// Interrupted and short reads are carried on to the end, but an error after some bytes refuses
// them all. The last row changes what fstat says of the file already open, so a path that turned
// into a device is refused even though opening it worked.
const ReadCase readCases[] = {
    {"EIO", Call::Read, 1, Fault::Error, EIO, false},
    {"short read, then EIO", Call::Read, 1, Fault::ShortThenError, EIO, false},
    {"EACCES", Call::Open, 1, Fault::Error, EACCES, false},
    {"EINTR", Call::Read, 1, Fault::Error, EINTR, true},
    {"short read", Call::Read, 1, Fault::Short, 0, true},
    {"replaced by a device once open", Call::Fstat, 1, Fault::NotRegular, 0, false},
};

} // namespace

class FileFaultsTest : public QObject {
    Q_OBJECT

private slots:
    void writeFaults_data();
    void writeFaults();
    void readFaults_data();
    void readFaults();
};

void FileFaultsTest::writeFaults_data() {
    QTest::addColumn<int>("operation");
    QTest::addColumn<Call>("call");
    QTest::addColumn<int>("nth");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("newInPlace");
    const std::pair<Operation, const char*> operations[] = {
        {Save, "save"}, {FavouritesWrite, "favourites"}, {Keeper, "unsaved copy"}};
    for (const auto& [operation, what] : operations) {
        for (const WriteCase& c : writeCases) {
            QTest::addRow("%s, %s", what, c.name) << int(operation) << c.call << c.nth << c.fault
                                                  << c.error << c.number << c.newInPlace;
        }
    }
}

// Old bytes whole unless the new ones replaced them; no temporary file left; the error said.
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
    int reported = 0;
    FaultyFileSystem faulty({call, nth, fault, error});

    if (operation == Keeper) {
        // Atomic so that the callback may come from another thread, and declared before the keeper
        // so that it outlives it.
        std::atomic<int> lost = 0;
        UnsavedKeeper keeper(nativePath(folder));
        keeper.whenCopyIsLost([&lost] { ++lost; });
        const Timetable before = namedTable(4, 3);
        const Timetable after = namedTable(7, 5);
        // This first copy is made with the ordinary file system, so the faulty one later has an
        // old file to endanger.
        keeper.tableChanged(before);
        keeper.flush();
        target = folder + "Sin grabar.log";
        oldBytes = toBytes(encodeWorkFile(before));
        newBytes = toBytes(encodeWorkFile(after));
        QCOMPARE(fileBytes(target), oldBytes);
        {
            const UseFileSystem use(faulty);
            // The flush must come before the block ends, so that the copy is written while the
            // fault is in force.
            keeper.tableChanged(after);
            keeper.flush();
        }
        reported = lost;
        // The keeper tells that a copy was lost but not why, so any error number counts as one
        // loss. That includes a failed folder sync, where the new copy is in place.
        QCOMPARE(reported, number == 0 ? 0 : 1);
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
        // Written before the faulty system is in use, so preparing the old file can neither meet
        // the fault nor add to the call count.
        writeBytes(target, oldBytes);
        const UseFileSystem use(faulty);
        const FileError result = operation == Save
                                     ? saveWorkFile(nativePath(target), namedTable(7, 5))
                                     : storeFavourites(someColours(), nativePath(target));
        QCOMPARE(result.number, number);
    }
    // Without this check a row that expects success would pass even if its fault had never struck.
    QVERIFY2(faulty.calls(call) >= nth, "the fault was never reached");
    QCOMPARE(fileBytes(target), newInPlace ? newBytes : oldBytes);
    QStringList expected{QFileInfo(target).fileName()};
    // The lock file is still there after the keeper has been destroyed; its leading dot sorts it
    // first.
    if (operation == Keeper)
        expected.prepend(QStringLiteral(".Sin grabar.lock"));
    QCOMPARE(entries(dir.path()), expected);
}

void FileFaultsTest::readFaults_data() {
    QTest::addColumn<int>("operation");
    QTest::addColumn<Call>("call");
    QTest::addColumn<int>("nth");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("read");
    const std::pair<Operation, const char*> operations[] = {{Load, "load"},
                                                            {FavouritesRead, "favourites"}};
    for (const auto& [operation, what] : operations) {
        for (const ReadCase& c : readCases) {
            QTest::addRow("%s, %s", what, c.name)
                << int(operation) << c.call << c.nth << c.fault << c.error << c.read;
        }
    }
}

// A read that fails anywhere refuses the file: nothing of it is taken, the file stays.
void FileFaultsTest::readFaults() {
    QFETCH(int, operation);
    QFETCH(Call, call);
    QFETCH(int, nth);
    QFETCH(Fault, fault);
    QFETCH(int, error);
    QFETCH(bool, read);
    QTemporaryDir dir;
    FaultyFileSystem faulty({call, nth, fault, error});
    if (operation == Load) {
        const QString path = dir.filePath("semana.log");
        const Timetable stored = namedTable(MaxColumns, MaxRows);
        const QByteArray bytes = toBytes(encodeWorkFile(stored));
        writeBytes(path, bytes);
        const Timetable before = namedTable(2, 2);
        // Loading goes into a table that already has content, so a refused file must leave this 2
        // x 2 table as it was. Comparing encoded bytes covers whatever a work file stores.
        Timetable table = before;
        WorkFileRead outcome;
        {
            const UseFileSystem use(faulty);
            outcome = loadWorkFile(nativePath(path), table);
        }
        QCOMPARE(outcome, read ? WorkFileRead::Read : WorkFileRead::Unreadable);
        QCOMPARE(toBytes(encodeWorkFile(table)), read ? bytes : toBytes(encodeWorkFile(before)));
        QCOMPARE(fileBytes(path), bytes);
    } else {
        const QString path = dir.filePath(FavouritesFileName);
        writeBytes(path, toBytes(favouritesBytes(someColours())));
        FavouritePalette palette;
        {
            const UseFileSystem use(faulty);
            palette = loadFavourites(nativePath(path));
        }
        // loadFavourites returns only a palette, so a refused file shows as the one that reading
        // no bytes gives.
        QVERIFY(palette == (read ? someColours() : readFavourites({})));
    }
    QVERIFY2(faulty.calls(call) >= nth, "the fault was never reached");
    // Reading must neither remove the file nor leave another beside it.
    QCOMPARE(entries(dir.path()).size(), 1);
}

// Nothing is drawn in these tests, so they run without a GUI application.
QTEST_GUILESS_MAIN(FileFaultsTest)
#include "tst_editor_filefaults.moc"
