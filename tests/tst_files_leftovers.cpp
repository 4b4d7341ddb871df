#include "faultyfilesystem.h"
#include "files/atomicfile.h"
#include "files/fileerror.h"
#include "files/filesystem.h"
#include "support.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quelvara;
using namespace testsupport;

Q_DECLARE_METATYPE(quelvara::TemporaryFile::Kind)
Q_DECLARE_METATYPE(testsupport::Call)

namespace {

std::vector<std::uint8_t> bytesOf(const char* text) {
    return std::vector<std::uint8_t>(text, text + std::strlen(text));
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// The pattern must match the names TemporaryFile gives its files. They begin with a dot, so
// without the Hidden filter none would be listed.
QStringList temporaries(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral(".qv-*")}, QDir::Files | QDir::Hidden);
}

// Made to look written two minutes ago.
void age(const QString& folder) {
    // Both the access and the modification time go back 120 seconds.
    const timespec then[2] = {{time(nullptr) - 120, 0}, {time(nullptr) - 120, 0}};
    for (const QString& name : temporaries(folder))
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(folder + "/" + name).constData(), then, 0),
                 0);
}

std::string inFolder(const QTemporaryDir& dir, const char* name) {
    return QFile::encodeName(dir.filePath(name)).toStdString();
}

// A save in a process of its own, killed at the chosen call.
void killedSave(const std::string& path, Call at, TemporaryFile::Kind kind) {
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        FaultyFileSystem faulty({at, 1, Fault::Kill, 0});
        writeFileAtomically(faulty, path, bytesOf("never whole"), ReadOnlyTarget::Replace, kind);
        ::_exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 9);
}

constexpr qint64 Capacity = 1500 * 1024;
constexpr std::size_t TableBytes = 485268; // the largest table's work file

// A medium of Capacity bytes, counted over the folder's files and the one being written.
class SmallMedium : public PosixFileSystem {
public:
    explicit SmallMedium(QString folder) : folder(std::move(folder)) {}
    ssize_t write(int fd, const void* bytes, std::size_t size) override {
        struct stat open {};
        PosixFileSystem::fstat(fd, &open);
        qint64 used = open.st_nlink == 0 ? open.st_size : 0; // unnamed: not in the listing
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
            used += file.size();
        if (used + qint64(size) > Capacity) {
            ++refused;
            errno = ENOSPC;
            return -1;
        }
        return PosixFileSystem::write(fd, bytes, size);
    }

    int refusals() const { return refused; }

private:
    QString folder;
    int refused = 0;
};

// A tmpfs of Capacity bytes mounted on the folder while it lives.
class SmallTmpfs {
public:
    explicit SmallTmpfs(const QString& folder) : path(QFile::encodeName(folder)) {
        const std::string size = "size=" + std::to_string(Capacity);
        mounted = ::mount("tmpfs", path.constData(), "tmpfs", 0, size.c_str()) == 0;
    }
    ~SmallTmpfs() {
        if (mounted)
            ::umount(path.constData());
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;
    bool ok() const { return mounted; }

private:
    QByteArray path;
    bool mounted = false;
};

// A leftover of a killed save, as large as the table, no writer holding it.
void leaveTemporary(const QString& folder, const char* name) {
    testsupport::writeBytes(folder + "/" + name, QByteArray(qsizetype(TableBytes), 'k'));
}

} // namespace

class LeftoversTest : public QObject {
    Q_OBJECT

private slots:
    void killedWritersLeaveNothing_data();
    void killedWritersLeaveNothing();
    void aLiveWritersFileStays_data();
    void aLiveWritersFileStays();
    void ownerAndGroupAreKept();
    void leftoversThatFillTheMediumGo_data();
    void leftoversThatFillTheMediumGo();
};

void LeftoversTest::killedWritersLeaveNothing_data() {
    QTest::addColumn<Call>("at");
    QTest::addColumn<TemporaryFile::Kind>("kind");
    // Whether a temporary name exists when the writer dies. An unnamed file has none until it is
    // linked, and the system frees it with the process; a named one has it from the start.
    QTest::addColumn<bool>("leaves");
    QTest::newRow("unnamed, before the link")
        << Call::Link << TemporaryFile::Kind::Unnamed << false;
    QTest::newRow("unnamed, between the link and the rename")
        << Call::Rename << TemporaryFile::Kind::Unnamed << true;
    QTest::newRow("named, while writing") << Call::Write << TemporaryFile::Kind::Named << true;
    QTest::newRow("named, before the rename") << Call::Rename << TemporaryFile::Kind::Named << true;
}

// What a killed save leaves goes with the next save into the folder, once it is old enough
// that no writer can still be between creating and locking it.
void LeftoversTest::killedWritersLeaveNothing() {
    QFETCH(Call, at);
    QFETCH(TemporaryFile::Kind, kind);
    QFETCH(bool, leaves);
    QTemporaryDir dir;
    QVERIFY(
        writeFileAtomically(systemFileSystem(), inFolder(dir, "semana.log"), bytesOf("old")).ok());
    killedSave(inFolder(dir, "semana.log"), at, kind);
    QCOMPARE(temporaries(dir.path()).size(), leaves ? 1 : 0);
    QCOMPARE(fileBytes(dir.filePath("semana.log")), QByteArray("old"));

    QVERIFY(writeFileAtomically(systemFileSystem(), inFolder(dir, "otra.log"), bytesOf("x")).ok());
    QCOMPARE(temporaries(dir.path()).size(), leaves ? 1 : 0); // too young to tell
    age(dir.path());
    QVERIFY(writeFileAtomically(systemFileSystem(), inFolder(dir, "otra.log"), bytesOf("y")).ok());
    QCOMPARE(entries(dir.path()), (QStringList{"otra.log", "semana.log"}));
    QCOMPARE(fileBytes(dir.filePath("semana.log")), QByteArray("old"));
}

void LeftoversTest::aLiveWritersFileStays_data() {
    QTest::addColumn<TemporaryFile::Kind>("kind");
    QTest::newRow("unnamed, linked") << TemporaryFile::Kind::Unnamed;
    QTest::newRow("named") << TemporaryFile::Kind::Named;
}

// However old it looks, a file its writer still holds is not removed by another save.
void LeftoversTest::aLiveWritersFileStays() {
    QFETCH(TemporaryFile::Kind, kind);
    QTemporaryDir dir;
    const int folder = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
    QVERIFY(folder >= 0);
    {
        TemporaryFile live(systemFileSystem(), folder, kind);
        QCOMPARE(live.error(), 0);
        QCOMPARE(live.writeAll(bytesOf("in the making")), 0);
        QCOMPARE(live.linkTemporaryName(), 0);
        age(dir.path());
        QVERIFY(
            writeFileAtomically(systemFileSystem(), inFolder(dir, "otra.log"), bytesOf("x")).ok());
        QCOMPARE(temporaries(dir.path()).size(), 1);
        QVERIFY(live.replace("semana.log").ok());
    }
    ::close(folder);
    QCOMPARE(entries(dir.path()), (QStringList{"otra.log", "semana.log"}));
    QCOMPARE(fileBytes(dir.filePath("semana.log")), QByteArray("in the making"));
}

// A file of another user's, replaced by the superuser, stays theirs, with its mode.
void LeftoversTest::ownerAndGroupAreKept() {
    if (::geteuid() != 0)
        QSKIP("only the superuser may give a file to another user");
    QTemporaryDir dir;
    const std::string path = inFolder(dir, "semana.log");
    QVERIFY(writeFileAtomically(systemFileSystem(), path, bytesOf("old")).ok());
    QCOMPARE(::chown(path.c_str(), 12345, 23456), 0);
    QCOMPARE(::chmod(path.c_str(), 02664), 0);
    QVERIFY(writeFileAtomically(systemFileSystem(), path, bytesOf("new")).ok());
    struct stat st {};
    QCOMPARE(::stat(path.c_str(), &st), 0);
    QCOMPARE(st.st_uid, uid_t(12345));
    QCOMPARE(st.st_gid, gid_t(23456));
    QCOMPARE(st.st_mode & 07777, mode_t(02664));
    QCOMPARE(fileBytes(dir.filePath("semana.log")), QByteArray("new"));
}

void LeftoversTest::leftoversThatFillTheMediumGo_data() {
    QTest::addColumn<bool>("tmpfs");
    QTest::newRow("through the seam") << false;
    QTest::newRow("on a small tmpfs") << true;
}

// Leftovers that leave no room for one more table go before the save makes its own file, so a
// full medium recovers at the next save.
void LeftoversTest::leftoversThatFillTheMediumGo() {
    QFETCH(bool, tmpfs);
    QTemporaryDir dir;
    std::optional<SmallTmpfs> mounted;
    if (tmpfs) {
        if (::geteuid() != 0)
            QSKIP("only the superuser can mount a small tmpfs");
        mounted.emplace(dir.path());
        if (!mounted->ok())
            QSKIP("no tmpfs can be mounted here");
    }
    SmallMedium medium(dir.path());
    FileSystem& system = tmpfs ? systemFileSystem() : medium;
    const std::string path = inFolder(dir, "semana.log");
    const std::vector<std::uint8_t> table(TableBytes, 'n');
    QVERIFY(writeFileAtomically(system, path, table).ok());
    leaveTemporary(dir.path(), ".qv-abandon1");
    leaveTemporary(dir.path(), ".qv-abandon2");
    age(dir.path());

    const std::vector<std::uint8_t> next(TableBytes, 'm');
    const FileError error = writeFileAtomically(system, path, next);
    QVERIFY2(error.ok(), fileErrorMessage(error).c_str());
    QCOMPARE(fileBytes(dir.filePath("semana.log")), QByteArray(qsizetype(TableBytes), 'm'));
    QCOMPARE(entries(dir.path()), QStringList{"semana.log"});
    QCOMPARE(medium.refusals(), 0); // cleaned before its first try, not only on the retry
}

QTEST_GUILESS_MAIN(LeftoversTest)
#include "tst_files_leftovers.moc"
