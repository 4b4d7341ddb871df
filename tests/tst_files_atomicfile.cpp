/*
 * Checks that writeFileAtomically either puts the complete new contents under the target's name or
 * leaves what was there, with no temporary file behind. Each test but errorMessages works in a
 * fresh QTemporaryDir, runs the save through the system's file system or one that injects a fault
 * or a race, then compares the error, the bytes and the folder's listing. Conditions that reach
 * beyond the test's folder, such as the umask, the file size limit and the kernel's link setting,
 * are put around the save alone, so the checks come after it.
 */
#include "faultyfilesystem.h"
#include "files/atomicfile.h"
#include "files/fileerror.h"
#include "files/filesystem.h"
#include "support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace quelvara;

// QFETCH and addColumn can carry a type of our own only once it is declared to Qt's meta-type
// system, and the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(quelvara::FileStep)
using testsupport::fileBytes;

Q_DECLARE_METATYPE(quelvara::TemporaryFile::Kind)
using testsupport::FileSizeLimit;

namespace {

// The terminating zero is not part of the result, so "Lunes" gives 5 bytes and an empty text an
// empty vector.
std::vector<std::uint8_t> bytesOf(const char* text) {
    return std::vector<std::uint8_t>(text, text + std::strlen(text));
}

// Every entry, hidden ones and names that are not UTF-8 included, so a temporary file left
// behind shows.
QStringList entriesOf(const QTemporaryDir& dir) {
    QStringList names;
    // A folder that cannot be opened gives an empty list, which fails the comparisons with
    // expected names instead of crashing the loop.
    DIR* folder = ::opendir(QFile::encodeName(dir.path()).constData());
    while (const dirent* entry = folder ? ::readdir(folder) : nullptr) {
        const QByteArray name = entry->d_name;
        if (name != "." && name != "..") {
            // Latin-1 gives every byte a character of its own, so no name is lost or merged with
            // another; decoding as UTF-8 could do that to names with invalid bytes.
            names << QString::fromLatin1(name);
        }
    }
    if (folder) {
        ::closedir(folder);
    }
    // readdir promises no order, and the callers compare with lists written in sorted order.
    names.sort();
    return names;
}

// Binding is what creates the socket's entry in the folder. Closing the descriptor does not remove
// it, so the entry is still there for the test.
bool makeSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The terminator must fit too: with the 108 bytes Linux gives sun_path, the longest path
    // accepted is 107 bytes.
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return bound;
}

// The file type behind the name, links followed; 0 when there is nothing.
mode_t typeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

// Qt returns the target as an absolute path even when the link stores a relative one, so the
// expected values are full paths.
QString linkTarget(const QString& link) {
    return QFile::symLinkTarget(link);
}

// Moves another file onto the target's name between the save's open of the target and that of
// its folder.
class SwappingFileSystem : public PosixFileSystem {
public:
    SwappingFileSystem(QString from, QString to) : from(std::move(from)), to(std::move(to)) {}
    int openat(int folder, const char* path, int flags, mode_t mode) override {
        // The first open that asks for a folder triggers the swap, before that open goes through.
        // The flag keeps it to one: O_TMPFILE includes the O_DIRECTORY bits, so an unnamed
        // temporary file's open would match as well.
        if ((flags & O_DIRECTORY) && !swapped) {
            swapped = true;
            ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData());
        }
        return PosixFileSystem::openat(folder, path, flags, mode);
    }

private:
    QString from;
    QString to;
    bool swapped = false;
};

// The column's name and type must match the QFETCH of the tests that use these rows, or the fetch
// aborts the test.
void addKinds() {
    QTest::addColumn<TemporaryFile::Kind>("kind");
    QTest::newRow("unnamed") << TemporaryFile::Kind::Unnamed;
    QTest::newRow("named") << TemporaryFile::Kind::Named;
}

} // namespace

// Qt Test runs each private slot as a test and takes its rows from the slot of the same name plus
// _data, running the test once for each row. Renaming one of a pair means renaming the other.
class AtomicFileTest : public QObject {
    Q_OBJECT

private slots:
    void errorMessages_data();
    void errorMessages();
    void writesNewFile_data() { addKinds(); }
    void writesNewFile();
    void replacesReadOnlyFile_data() { addKinds(); }
    void replacesReadOnlyFile();
    void failedWriteKeepsOldFile_data() { addKinds(); }
    void failedWriteKeepsOldFile();
    void missingFolderIsOpenFailure();
    void refusesWhatIsNotARegularFile_data();
    void refusesWhatIsNotARegularFile();
    void linkToRegularFileKeepsTheLink();
    void linksAreFollowedByTheKernel_data();
    void linksAreFollowedByTheKernel();
    void protectedLinkIsRefused_data();
    void protectedLinkIsRefused();
    void fileSwappedBeforeTheRenameStays();
    void namesSave_data();
    void namesSave();
};

// The number is chosen from the step and the errno: an open is 52 whatever kept it from
// opening, every later step says its errno.
void AtomicFileTest::errorMessages_data() {
    QTest::addColumn<FileStep>("step");
    QTest::addColumn<int>("osErrno");
    QTest::addColumn<QString>("message");
    QTest::newRow("full disk") << FileStep::Write << ENOSPC << "Err:  61 Disk full";
    // EDQUOT, ENOSPC and EFBIG share one message: for the user, each means there is no room for
    // the bytes.
    QTest::newRow("quota, linking") << FileStep::Link << EDQUOT << "Err:  61 Disk full";
    QTest::newRow("refused") << FileStep::Write << EACCES << "Err:  70 Permission denied";
    QTest::newRow("media, renaming") << FileStep::Rename << EIO << "Err:  72 Disk media error";
    QTest::newRow("bad handle") << FileStep::Sync << EBADF << "Err:  57 Device I/O error";
    QTest::newRow("size limit") << FileStep::Write << EFBIG << "Err:  61 Disk full";
    QTest::newRow("no medium") << FileStep::Write << ENOMEDIUM << "Err:  71 Disk not ready";
    // EINVAL stands for an errno with no message of its own.
    QTest::newRow("other") << FileStep::Write << EINVAL << "Err:  75 Path/file access error";
    // The same ENOSPC that gives 61 at Write gives 52 here, so the step has to be looked at before
    // the errno.
    QTest::newRow("open, full disk")
        << FileStep::Open << ENOSPC << "Err:  52 Bad file name or number";
    QTest::newRow("open, refused")
        << FileStep::Open << EACCES << "Err:  52 Bad file name or number";
}

void AtomicFileTest::errorMessages() {
    QFETCH(FileStep, step);
    QFETCH(int, osErrno);
    QFETCH(QString, message);
    QCOMPARE(QString::fromStdString(fileErrorMessage(failedAt(step, osErrno))), message);
}

void AtomicFileTest::writesNewFile() {
    QFETCH(TemporaryFile::Kind, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath("tabla.log");
    const auto bytes = bytesOf("Lunes");
    // With this mask a file created with 0666 ends up as 0644, whatever umask the test was started
    // with. The old mask goes back before the first check, because a failing QVERIFY returns at
    // once and would leave it changed for the tests that follow.
    const mode_t mask = ::umask(022);
    const FileError error = writeFileAtomically(systemFileSystem(), path.toStdString(), bytes,
                                                ReadOnlyTarget::Replace, kind);
    ::umask(mask);
    QVERIFY(error.ok());
    QCOMPARE(fileBytes(path), QByteArray("Lunes"));
    // One entry means the temporary file is gone, under either kind.
    QCOMPARE(entriesOf(dir), QStringList{"tabla.log"});
    // A new file gets the mode any new file gets.
    struct stat st {};
    QVERIFY(::stat(path.toLocal8Bit().constData(), &st) == 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0644));
}

void AtomicFileTest::replacesReadOnlyFile() {
    QFETCH(TemporaryFile::Kind, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath("tabla.log");
    QVERIFY(
        writeFileAtomically(systemFileSystem(), path.toStdString(), bytesOf("old contents")).ok());
    // Leaves the old file at mode 0400, with no write bit for anyone.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    QVERIFY(writeFileAtomically(systemFileSystem(), path.toStdString(), bytesOf("new"),
                                ReadOnlyTarget::Replace, kind)
                .ok());
    QCOMPARE(fileBytes(path), QByteArray("new"));
    // The new file must not inherit the read-only state: the owner can write it again.
    QVERIFY(QFile::permissions(path) & QFile::WriteOwner);
    QCOMPARE(entriesOf(dir), QStringList{"tabla.log"});
}

void AtomicFileTest::failedWriteKeepsOldFile() {
    QFETCH(TemporaryFile::Kind, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath("tabla.log");
    QVERIFY(writeFileAtomically(systemFileSystem(), path.toStdString(), bytesOf("the table before"))
                .ok());
    // 65536 bytes against a limit of 4096, so the save cannot complete, and a partial write must
    // not reach the target.
    std::vector<std::uint8_t> large(64 * 1024, 0xAB);
    // Declared outside the block so that the checks run after the limit object is gone.
    FileError error;
    {
        FileSizeLimit limit(4096);
        error = writeFileAtomically(systemFileSystem(), path.toStdString(), large,
                                    ReadOnlyTarget::Replace, kind);
    }
    QVERIFY(!error.ok());
    // A file size limit reports like a full disk, as the EFBIG row of errorMessages_data has it.
    QCOMPARE(error.number(), ErrDiskFull);
    QCOMPARE(fileBytes(path), QByteArray("the table before"));
    QCOMPARE(entriesOf(dir), QStringList{"tabla.log"});
}

void AtomicFileTest::missingFolderIsOpenFailure() {
    QTemporaryDir dir;
    const QString path = dir.filePath("no/such/folder/tabla.log");
    QCOMPARE(writeFileAtomically(systemFileSystem(), path.toStdString(), bytesOf("x")).number(),
             ErrBadFileName);
    // A path that names an existing folder is the same open failure as one whose folders are
    // missing.
    QCOMPARE(
        writeFileAtomically(systemFileSystem(), dir.path().toStdString(), bytesOf("x")).number(),
        ErrBadFileName);
}

// Made in the test's own folder, never a real device: run as root, a broken build would
// replace it.
void AtomicFileTest::refusesWhatIsNotARegularFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("throughLink");
    // Six rows, each kind directly and through a link. newRow copies its tag, so the temporary
    // string behind qPrintable may die with the statement.
    for (const char* kind : {"fifo", "socket", "folder"}) {
        QTest::newRow(kind) << kind << false;
        QTest::newRow(qPrintable(QString("link to ") + kind)) << kind << true;
    }
}

void AtomicFileTest::refusesWhatIsNotARegularFile() {
    QFETCH(QString, kind);
    QFETCH(bool, throughLink);
    QTemporaryDir dir;
    const std::string special = QFile::encodeName(dir.filePath("especial")).toStdString();
    const std::string name = QFile::encodeName(dir.filePath("tabla.log")).toStdString();
    if (kind == "fifo") {
        QVERIFY(::mkfifo(special.c_str(), 0644) == 0);
    } else if (kind == "socket") {
        QVERIFY(makeSocket(special));
    } else {
        QVERIFY(::mkdir(special.c_str(), 0755) == 0);
    }
    const std::string path = throughLink ? name : special;
    if (throughLink) {
        // The relative target is resolved from the link's own folder, so the process's working
        // directory does not matter.
        QVERIFY(::symlink("especial", name.c_str()) == 0);
    }
    // Taken after the setup, so it holds "especial" and, in the link rows, "tabla.log". Anything
    // the save adds or removes shows as a difference.
    const QStringList before = entriesOf(dir);
    const mode_t type = typeOf(special);

    // The refusal must not depend on how read-only targets are treated. The second round also
    // needs the first to have left the special file in place.
    for (const ReadOnlyTarget readOnly : {ReadOnlyTarget::Replace, ReadOnlyTarget::Refuse}) {
        const FileError error =
            writeFileAtomically(systemFileSystem(), path, bytesOf("x"), readOnly);
        QCOMPARE(QString::fromStdString(fileErrorMessage(error)),
                 QStringLiteral("Err:  52 Bad file name or number"));
    }
    // A regular file renamed over the special one would keep the listing the same, so the type is
    // compared as well.
    QCOMPARE(typeOf(special), type);
    QCOMPARE(entriesOf(dir), before);
    if (throughLink) {
        QCOMPARE(QFileInfo(QFile::decodeName(name.c_str())).symLinkTarget(),
                 QFile::decodeName(special.c_str()));
    }
}

void AtomicFileTest::linkToRegularFileKeepsTheLink() {
    QTemporaryDir dir;
    const QString real = dir.filePath("real.log");
    const QString link = dir.filePath("enlace.log");
    QVERIFY(writeFileAtomically(systemFileSystem(), real.toStdString(), bytesOf("old")).ok());
    QVERIFY(QFile::link("real.log", link));
    QVERIFY(writeFileAtomically(systemFileSystem(), link.toStdString(), bytesOf("new")).ok());
    // A rename onto the link's own name would have turned it into a regular file and left real.log
    // with the old bytes.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(fileBytes(real), QByteArray("new"));
    QCOMPARE(entriesOf(dir), (QStringList{"enlace.log", "real.log"}));
}

// The save replaces the file the kernel reaches through the links, in the folder that file is
// in, and the links stay; what the kernel cannot reach is the open failure, and nothing is made.
void AtomicFileTest::linksAreFollowedByTheKernel_data() {
    QTest::addColumn<QString>("linkTo");   // under the test's folder
    QTest::addColumn<int>("failingWrite"); // errno of every write, 0 for none
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("replaced"); // what gets the new bytes
    QTest::newRow("a file in another folder") << "otra/real.log" << 0 << 0 << "otra/real.log";
    // Two steps: tabla.log leads to otra/enlace2.log, whose relative target real.log is looked up
    // in otra.
    QTest::newRow("a link to a link") << "otra/enlace2.log" << 0 << 0 << "otra/real.log";
    QTest::newRow("nothing yet: made") << "otra/nueva.log" << 0 << 0 << "otra/nueva.log";
    QTest::newRow("nothing yet, the write fails: nothing made")
        << "otra/nueva.log" << EIO << ErrDiskMedia << "";
    QTest::newRow("nothing, in no folder") << "nada/nueva.log" << 0 << ErrBadFileName << "";
    // tabla.log links to itself, so the kernel gives up following it.
    QTest::newRow("a loop") << "tabla.log" << 0 << ErrBadFileName << "";
}

void AtomicFileTest::linksAreFollowedByTheKernel() {
    QFETCH(QString, linkTo);
    QFETCH(int, failingWrite);
    QFETCH(int, number);
    QFETCH(QString, replaced);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("otra"));
    testsupport::writeBytes(dir.filePath("otra/real.log"), "old");
    QVERIFY(QFile::link("real.log", dir.filePath("otra/enlace2.log")));
    const QString link = dir.filePath("tabla.log");
    QVERIFY(QFile::link(dir.filePath(linkTo), link));

    testsupport::FaultyFileSystem faulty;
    // Every write fails, not just the first, so trying again cannot rescue the save.
    if (failingWrite)
        faulty.inject({testsupport::Call::Write, 1, testsupport::Fault::Every, failingWrite});
    const FileError error =
        writeFileAtomically(faulty, QFile::encodeName(link).toStdString(), bytesOf("new"));
    QCOMPARE(error.number(), number);
    QCOMPARE(linkTarget(link), dir.filePath(linkTo));
    QCOMPARE(linkTarget(dir.filePath("otra/enlace2.log")), dir.filePath("otra/real.log"));
    if (!replaced.isEmpty())
        QCOMPARE(fileBytes(dir.filePath(replaced)), QByteArray("new"));
    // In the rows that replace nothing or make nueva.log, real.log must be untouched.
    if (replaced != "otra/real.log")
        QCOMPARE(fileBytes(dir.filePath("otra/real.log")), QByteArray("old"));
    // Inserting at 1 keeps the name order: enlace2.log, nueva.log, real.log. When the write fails,
    // replaced is empty and nueva.log must be absent.
    QStringList other{"enlace2.log", "real.log"};
    if (replaced == "otra/nueva.log")
        other.insert(1, "nueva.log");
    // Hidden is needed to see temporary files, whose names start with a dot, and System to see
    // links that lead nowhere.
    QCOMPARE(QDir(dir.filePath("otra"))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDir::Name),
             other);
    // The link's own folder must hold nothing new either, since the temporary file belongs in the
    // target's folder.
    QCOMPARE(entriesOf(dir), (QStringList{"otra", "tabla.log"}));
}

// A link that another user left in a sticky folder anyone may write is followed only where
// fs.protected_symlinks lets the kernel follow it: refused at 1, with the target as it was.
void AtomicFileTest::protectedLinkIsRefused_data() {
    QTest::addColumn<char>("setting");
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("protected") << '1' << true;
    QTest::newRow("protected, a link to nothing") << '1' << false;
    QTest::newRow("left open by the administrator") << '0' << true;
}

void AtomicFileTest::protectedLinkIsRefused() {
    QFETCH(char, setting);
    QFETCH(bool, targetExists);
    if (::geteuid() != 0)
        QSKIP("only the superuser can make another user's link and set fs.protected_symlinks");
    // The target and the link get separate folders, so the listing of the shared one shows the
    // link and whatever a save might leave beside it.
    QTemporaryDir dir;
    QTemporaryDir shared;
    const QString target = dir.filePath("privado.log");
    if (targetExists)
        testsupport::writeBytes(target, "private");
    const QString link = shared.filePath("tabla.log");
    QVERIFY(testsupport::makeForeignLink(shared.path(), target, link));
    // The kernel setting counts for the whole machine, so the object that changes it spans just
    // the save.
    FileError error;
    {
        const testsupport::ProtectedSymlinks protectedLinks(setting);
        if (!protectedLinks.ok())
            QSKIP("fs.protected_symlinks cannot be set here");
        error = writeFileAtomically(systemFileSystem(), QFile::encodeName(link).toStdString(),
                                    bytesOf("new"));
    }
    QCOMPARE(QFileInfo(link).isSymLink(), true);
    if (setting == '1') {
        QCOMPARE(error.number(), ErrBadFileName);
        // EACCES shows that the kernel refused the link. With no target, a link that was followed
        // would have led to a new file instead.
        QCOMPARE(error.osError, EACCES);
        QCOMPARE(fileBytes(target), targetExists ? QByteArray("private") : QByteArray());
        // An absent target and an empty one would compare alike as bytes, so existence is checked
        // separately.
        QCOMPARE(QFileInfo::exists(target), targetExists);
    } else {
        QVERIFY(error.ok());
        QCOMPARE(fileBytes(target), QByteArray("new"));
    }
    QCOMPARE(entriesOf(shared), QStringList{"tabla.log"});
}

// The save replaces the file it opened or nothing: another file that took its name before the
// folder was held stays, and the save says so.
void AtomicFileTest::fileSwappedBeforeTheRenameStays() {
    QTemporaryDir dir;
    const QString path = dir.filePath("tabla.log");
    testsupport::writeBytes(path, "old");
    testsupport::writeBytes(dir.filePath("otro.log"), "another writer's");
    SwappingFileSystem swapping(dir.filePath("otro.log"), path);
    const FileError error =
        writeFileAtomically(swapping, QFile::encodeName(path).toStdString(), bytesOf("new"));
    QCOMPARE(error.number(), ErrBadFileName);
    // The number is that of an open failure; the save's own errno value tells a moved target from
    // other causes.
    QCOMPARE(error.osError, ErrnoTargetMoved);
    QCOMPARE(fileBytes(path), QByteArray("another writer's"));
    // otro.log is missing because the swap renamed it to tabla.log, so this one entry also shows
    // that no temporary file stayed.
    QCOMPARE(entriesOf(dir), QStringList{"tabla.log"});
}

// The temporary name does not grow with the target's, so the longest names save too; and a name
// is the bytes it is, UTF-8 or not.
void AtomicFileTest::namesSave_data() {
    QTest::addColumn<QByteArray>("name");
    // Each length includes the 4 bytes of ".log": 255 is 251 times 'n' plus the ending. 255 is the
    // usual Linux limit for one name, so a temporary name made by adding to the target's would be
    // refused there.
    for (int length : {244, 250, 255}) {
        QTest::newRow(qPrintable(QString::number(length) + " bytes"))
            << QByteArray(length - 4, 'n') + ".log";
    }
    // The byte FF never occurs in UTF-8, so a detour through decoded text could not give this name
    // back.
    QTest::newRow("invalid UTF-8") << QByteArray("semana\xE9\xFF.log");
}

void AtomicFileTest::namesSave() {
    QFETCH(QByteArray, name);
    QTemporaryDir dir;
    // Joined as bytes, because dir.filePath takes a QString and would have to decode the name
    // first.
    const std::string path = QFile::encodeName(dir.path()).toStdString() + "/" + name.toStdString();
    const FileError error = writeFileAtomically(systemFileSystem(), path, bytesOf("x"));
    QVERIFY2(error.ok(), fileErrorMessage(error).c_str());
    struct stat st {};
    // Looking the file up by the same raw bytes proves it was saved under exactly this name.
    QVERIFY(::stat(path.c_str(), &st) == 0);
    QCOMPARE(st.st_size, off_t(1));
    QCOMPARE(entriesOf(dir).size(), 1);
    ::unlink(path.c_str()); // the toolkit could not remove a name that is not UTF-8
}

// Runs the tests without a GUI application. The moc output is included below because the Q_OBJECT
// class is defined in a source file, not a header.
QTEST_GUILESS_MAIN(AtomicFileTest)
#include "tst_files_atomicfile.moc"
