/*
 * Checks that writing a file either replaces it whole or leaves the old one as it was, and that
 * failures turn into the right numbered messages. The write tests each work in a fresh temporary
 * folder, save through writeFileAtomically and check the outcome there. Two of them also list the
 * folder with hidden files included, so a working file left behind fails the test as well.
 */
#include "document/atomicfile.h"
#include "document/fileerror.h"
#include "support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace quelvara;
using testsupport::fileBytes;
using testsupport::FileSizeLimit;

namespace {

// Stops at the first zero byte and leaves the terminator out, so "Lunes" gives 5 bytes.
std::vector<std::uint8_t> bytesOf(const char* text) {
    return std::vector<std::uint8_t>(text, text + std::strlen(text));
}

} // namespace

class AtomicFileTest : public QObject {
    Q_OBJECT

private slots:
    void errorMessages_data();
    void errorMessages();
    void writesNewFile();
    void replacesReadOnlyFile();
    void failedWriteKeepsOldFile();
    void missingFolderIsOpenFailure();
};

void AtomicFileTest::errorMessages_data() {
    QTest::addColumn<int>("osErrno");
    QTest::addColumn<QString>("message");
    QTest::newRow("full disk") << ENOSPC << "Err:  61 Disk full";
    QTest::newRow("refused") << EACCES << "Err:  70 Permission denied";
    QTest::newRow("media") << EIO << "Err:  72 Disk media error";
    QTest::newRow("bad handle") << EBADF << "Err:  57 Device I/O error";
    // EFBIG must share the disk-full message with ENOSPC, because failedWriteKeepsOldFile uses a
    // size limit to imitate a full disk.
    QTest::newRow("size limit") << EFBIG << "Err:  61 Disk full";
    QTest::newRow("other") << EINVAL << "Err:  75 Path/file access error";
}

void AtomicFileTest::errorMessages() {
    QFETCH(int, osErrno);
    QFETCH(QString, message);
    QCOMPARE(QString::fromStdString(fileErrorMessage(writeFailure(osErrno))), message);
    QCOMPARE(QString::fromStdString(fileErrorMessage(openFailure())),
             QStringLiteral("Err:  52 Bad file name or number"));
}

void AtomicFileTest::writesNewFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("tabla.log");
    const auto bytes = bytesOf("Lunes");
    QVERIFY(writeFileAtomically(path.toStdString(), bytes).ok());
    QCOMPARE(fileBytes(path), QByteArray("Lunes"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"tabla.log"});
}

// The old file's read-only mode must neither stop the replacement nor carry over to the new file.
void AtomicFileTest::replacesReadOnlyFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("tabla.log");
    QVERIFY(writeFileAtomically(path.toStdString(), bytesOf("old contents")).ok());
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    QVERIFY(writeFileAtomically(path.toStdString(), bytesOf("new")).ok());
    QCOMPARE(fileBytes(path), QByteArray("new"));
    QVERIFY(QFile::permissions(path) & QFile::WriteOwner);
}

void AtomicFileTest::failedWriteKeepsOldFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("tabla.log");
    QVERIFY(writeFileAtomically(path.toStdString(), bytesOf("the table before")).ok());
    std::vector<std::uint8_t> large(64 * 1024, 0xAB);
    FileError error;
    {
        // Writing 65536 bytes against a limit of 4096 fails part-way. The block lifts the limit
        // before the checks run, so a log file the test program writes is not held to it.
        FileSizeLimit limit(4096);
        error = writeFileAtomically(path.toStdString(), large);
    }
    QVERIFY(!error.ok());
    QCOMPARE(error.number, ErrDiskFull);
    QCOMPARE(fileBytes(path), QByteArray("the table before"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"tabla.log"});
}

void AtomicFileTest::missingFolderIsOpenFailure() {
    QTemporaryDir dir;
    const QString path = dir.filePath("no/such/folder/tabla.log");
    QCOMPARE(writeFileAtomically(path.toStdString(), bytesOf("x")).number, ErrBadFileName);
    // Here the target is the folder itself, which must give the same error as a path whose folders
    // do not exist.
    QCOMPARE(writeFileAtomically(dir.path().toStdString(), bytesOf("x")).number, ErrBadFileName);
}

QTEST_GUILESS_MAIN(AtomicFileTest)
#include "tst_document_atomicfile.moc"
