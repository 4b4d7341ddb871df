/*
 * Gives the work file and favourites readers files that could block them, never end or be very
 * large, and checks that they refuse such a file or read it in bounded memory. One test runs both
 * readers in this process over a table of cases. The other two start helper programs, one to load
 * a huge file and one to be killed during a save, then judge them by exit status, output and what
 * is left on disk. Files are made with plain system calls, so that names can be any bytes and
 * sizes can be holes.
 */
#include "document/favouritesfile.h"
#include "document/timetable.h"
#include "document/workfile.h"
#include "document/workfileio.h"
#include "files/filesystem.h"
#include "support.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace quelvara;
using testsupport::namedTable;

namespace {

// Differs from Black, the colour of a square no record named, so it shows whether the record was
// taken.
constexpr ColorRef Red = 0x000000FF;

QByteArray workFileBytes(const Timetable& table) {
    return testsupport::toBytes(encodeWorkFile(table));
}

// Names square (3, 2) at its standard place: 3 * 25 + 1 = 76 across, 2 * 25 + 1 = 51 down.
QByteArray favouritesRecord() {
    const FavouriteSquare::Record record = FavouriteSquare{76, 101, 51, 76, 3, 2, Red}.encode();
    return QByteArray(reinterpret_cast<const char*>(record.data()), int(record.size()));
}

// Byte paths throughout: a name that is not UTF-8 must reach the file system as it is.
std::string inFolder(const QTemporaryDir& dir, const std::string& name) {
    return QFile::encodeName(dir.path()).toStdString() + "/" + name;
}

// The bytes, then a hole up to `size` when it is larger.
bool writeRaw(const std::string& path, const QByteArray& bytes, off_t size = 0) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool ok = fd >= 0 && ::write(fd, bytes.constData(), std::size_t(bytes.size())) == bytes.size();
    // Growing a file with ftruncate adds zeros without writing them, so even 1 GiB costs next to
    // no disk space or time. With `size` 0 the file ends after `bytes`.
    if (ok && size > bytes.size()) {
        ok = ::ftruncate(fd, size) == 0;
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return ok;
}

// `beside` is used only by "link to fifo", as the place of the FIFO the link names. An unknown
// kind returns false, so a misspelt row fails its test.
bool makeSpecial(const QString& kind, const std::string& path, const std::string& beside) {
    if (kind == "fifo") {
        return ::mkfifo(path.c_str(), 0644) == 0;
    }
    if (kind == "link to fifo") {
        return ::mkfifo(beside.c_str(), 0644) == 0 && ::symlink(beside.c_str(), path.c_str()) == 0;
    }
    if (kind == "link to /dev/zero") {
        return ::symlink("/dev/zero", path.c_str()) == 0;
    }
    if (kind == "folder") {
        return ::mkdir(path.c_str(), 0755) == 0;
    }
    return false;
}

// The toolkit cannot name a file whose name is not UTF-8, so such a file is removed here before
// its temporary folder goes.
struct RemovedAtEnd {
    std::string path;
    ~RemovedAtEnd() {
        // unlink removes a link itself, not its target, but refuses a folder; rmdir then takes the
        // "folder" case.
        if (::unlink(path.c_str()) != 0) {
            ::rmdir(path.c_str());
        }
    }
};

// GCC defines a macro; Clang answers through __has_feature. That test is nested because a compiler
// without __has_feature could not parse a condition that calls it.
bool compiledWithAddressSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

} // namespace

class HostileFilesTest : public QObject {
    Q_OBJECT

private slots:
    void readersTakeOnlyRegularFiles_data();
    void readersTakeOnlyRegularFiles();
    void memoryDoesNotGrowWithTheFile();
    void killedSaveLeavesNothing();
};

void HostileFilesTest::readersTakeOnlyRegularFiles_data() {
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("kind"); // a special file, or a regular one of `size` bytes
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("read"); // its records are taken

    const QByteArray plain = "semana.log";
    // 246 + 4 = 250 bytes, close to the 255 that common Linux file systems allow in one name.
    const QByteArray longName = QByteArray(246, 'n') + ".log";
    const QByteArray notUtf8 = "semana\xE9\xFF.log";
    const qint64 mib = 1024 * 1024;
    for (const QString reader : {"work", "favourites"}) {
        // Also the expected result of the two largest rows: the favourites reader takes 1048576
        // bytes but not 24 more, while the work file reader still reads 256 MiB.
        const bool work = reader == "work";
        // Returns a pointer because a plain lambda return would drop the reference newRow gives
        // and try to copy the row.
        const auto row = [&](const char* what) {
            return &QTest::newRow(qPrintable(reader + ": " + what));
        };
        *row("regular") << reader << "regular" << plain << qint64(0) << true;
        *row("250-byte name") << reader << "regular" << longName << qint64(0) << true;
        *row("invalid UTF-8 name") << reader << "regular" << notUtf8 << qint64(0) << true;
        *row("fifo") << reader << "fifo" << plain << qint64(0) << false;
        *row("link to fifo") << reader << "link to fifo" << plain << qint64(0) << false;
        *row("link to /dev/zero") << reader << "link to /dev/zero" << plain << qint64(0) << false;
        *row("folder") << reader << "folder" << plain << qint64(0) << false;
        // Past the records, zeros: each a record naming the first cell or square.
        *row("1 MiB") << reader << "regular" << plain << mib << true;
        *row("1 MiB and a record") << reader << "regular" << plain << mib + 24 << work;
        *row("huge sparse file") << reader << "regular" << plain << 256 * mib << work;
    }
}

// A FIFO or device would block or never end: these rows finish at once or not at all.
void HostileFilesTest::readersTakeOnlyRegularFiles() {
    QFETCH(QString, reader);
    QFETCH(QString, kind);
    QFETCH(QByteArray, name);
    QFETCH(qint64, size);
    QFETCH(bool, read);

    QTemporaryDir dir;
    const std::string path = inFolder(dir, name.toStdString());
    // Declared after `dir`, so it is destroyed first and the folder no longer holds the odd name
    // when it is removed.
    const RemovedAtEnd removed{path};
    const bool work = reader == "work";
    if (kind == "regular") {
        const QByteArray bytes = work ? workFileBytes(namedTable(3, 2)) : favouritesRecord();
        QVERIFY(writeRaw(path, bytes, size));
    } else {
        QVERIFY(makeSpecial(kind, path, inFolder(dir, "otro")));
    }

    if (work) {
        // Five columns against the file's three: the column count below tells whether the file was
        // read or the table left as it was.
        Timetable table = namedTable(5, 4);
        const WorkFileRead outcome = loadWorkFile(systemFileSystem(), path, table);
        QCOMPARE(outcome, read ? WorkFileRead::Read : WorkFileRead::Unreadable);
        QCOMPARE(table.columnCount(), read ? 3 : 5);
        // Both tables have this text at (2, 1). The zeros after the records name cell (0, 0), so
        // they never overwrite this one.
        QCOMPARE(table.cellAt(2, 1).text, std::string("c2r1"));
    } else {
        const FavouritePalette palette = loadFavourites(systemFileSystem(), path);
        QCOMPARE(palette.square(3, 2).color, read ? Red : Black);
        if (!read) {
            // A refused file gives exactly the palette that no bytes at all would give.
            QVERIFY(palette == readFavourites({}));
        }
    }
}

// Reading never holds the whole file: a file of 1 GiB still reads under this cap.
void HostileFilesTest::memoryDoesNotGrowWithTheFile() {
    if (compiledWithAddressSanitizer()) {
        QSKIP("the address sanitizer reserves more address space than any cap allows");
    }
    QTemporaryDir dir;
    const std::string path = inFolder(dir, "enorme.log");
    QVERIFY(writeRaw(path, workFileBytes(namedTable(MaxColumns, MaxRows)), 1024 * 1024 * 1024));
    QProcess child;
    // A hang of more than 60 seconds, a crash or a table of the wrong size each fails one of the
    // checks below.
    child.start(QUELVARA_LOAD_HELPER_PATH, {"64", QString::fromStdString(path)});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("53 x 21"));
    QCOMPARE(child.exitCode(), 0);
}

// The save is killed by the file size limit while it writes; only the old table is left.
void HostileFilesTest::killedSaveLeavesNothing() {
    QTemporaryDir dir;
    // O_TMPFILE opens a file that has no name in the folder. When its process dies the kernel
    // discards it, which a named temporary file would not allow; hence the skip where the file
    // system lacks it.
    const int probe = ::open(QFile::encodeName(dir.path()).constData(), O_TMPFILE | O_WRONLY, 0600);
    if (probe < 0) {
        QSKIP("this file system holds no unnamed files");
    }
    ::close(probe);
    const std::string path = inFolder(dir, "semana.log");
    const QByteArray old = workFileBytes(namedTable(2, 2));
    QVERIFY(writeRaw(path, old));

    QProcess child;
    child.start(QUELVARA_SAVE_HELPER_PATH, {"100000", QString::fromStdString(path)});
    QVERIFY(child.waitForFinished(60000));
    // SIGXFSZ ends a process by default, and QProcess reports that as CrashExit. A normal exit
    // would mean the save was not cut short, and the checks below would prove nothing.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    // Hidden and System widen the list to dot files and special files, so leftovers of those kinds
    // count as well.
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{"semana.log"});
    QCOMPARE(testsupport::fileBytes(dir.filePath("semana.log")), old);
}

QTEST_GUILESS_MAIN(HostileFilesTest)
#include "tst_document_hostilefiles.moc"
