/*
 * Runs real UnsavedKeeper objects in temporary folders and checks which files their copies end up
 * in. Keepers alive together stand for editors running side by side, and a destroyed one for a run
 * that ended. Each keeper works in one slot: a hidden lock file, the copy itself and an "anterior"
 * file for a copy found there from before. The tests change a table, call flush() where the copy
 * may be written on another thread, and then compare names and bytes.
 */
#include "document/workfile.h"
#include "editor/unsavedkeeper.h"
#include "files/filesystem.h"
#include "support.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

using namespace quelvara;
using namespace testsupport;

namespace {

QByteArray bytesOf(const Timetable& table) {
    return toBytes(encodeWorkFile(table));
}

// QDir::System matters here: without it QDir leaves out fifos and dangling links, two of the
// things put in a lock file's place below.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class UnsavedSlotsTest : public QObject {
    Q_OBJECT

private slots:
    // Two editors in one folder changing their tables in turn: each keeps its own copy, and
    // neither moves the other's; a later run keeps both earlier copies reachable.
    void twoEditorsKeepTheirOwnCopies() {
        QTemporaryDir dir;
        const std::string folder = QFile::encodeName(dir.path() + "/").toStdString();
        // A copy that no running keeper holds: the first keeper has to set it aside as "anterior"
        // before writing its own.
        writeBytes(dir.filePath("Sin grabar.log"), "a table from long ago");
        const Timetable a1 = namedTable(4, 3);
        const Timetable b = namedTable(5, 4);
        const Timetable a2 = namedTable(6, 5);
        {
            // Both keepers live until the closing brace, so the second finds the first slot held
            // and goes to "Sin grabar 2". Leaving the block lets go of both slots, which the third
            // keeper below depends on.
            auto first = std::make_unique<UnsavedKeeper>(systemFileSystem(), folder);
            auto second = std::make_unique<UnsavedKeeper>(systemFileSystem(), folder);
            first->tableChanged(a1);
            first->flush();
            second->tableChanged(b);
            second->flush();
            // Replaces a1 in the same file. Setting aside happens once per keeper, not at each
            // change; otherwise "anterior" would now hold a1 and the old table would be lost.
            first->tableChanged(a2);
            first->flush();
            QCOMPARE(fileBytes(dir.filePath("Sin grabar.log")), bytesOf(a2));
            QCOMPARE(fileBytes(dir.filePath("Sin grabar 2.log")), bytesOf(b));
            QCOMPARE(fileBytes(dir.filePath("Sin grabar anterior.log")),
                     QByteArray("a table from long ago"));
        }
        // The lock files outlive their keepers, so finding one does not mean that its slot is
        // held.
        QCOMPARE(entries(dir.path()),
                 (QStringList{".Sin grabar 2.lock", ".Sin grabar.lock", "Sin grabar 2.log",
                              "Sin grabar anterior.log", "Sin grabar.log"}));

        // The first slot is free again, so a2 moves to "anterior" and c takes its place. One
        // earlier copy is kept per slot: the table from long ago gives way to a2, and the second
        // slot is not touched.
        const Timetable c = namedTable(3, 3);
        UnsavedKeeper third(systemFileSystem(), folder);
        third.tableChanged(c);
        third.flush();
        QCOMPARE(fileBytes(dir.filePath("Sin grabar.log")), bytesOf(c));
        QCOMPARE(fileBytes(dir.filePath("Sin grabar anterior.log")), bytesOf(a2));
        QCOMPARE(fileBytes(dir.filePath("Sin grabar 2.log")), bytesOf(b));
    }

    // A slot held by another running editor is left alone, copy and earlier copy alike.
    void aHeldSlotIsNeverTouched() {
        QTemporaryDir dir;
        const std::string folder = QFile::encodeName(dir.path() + "/").toStdString();
        UnsavedKeeper running(systemFileSystem(), folder);
        running.tableChanged(namedTable(4, 3));
        running.flush();
        // Written by hand with no keeper behind it, so the second slot is free but not empty.
        writeBytes(dir.filePath("Sin grabar 2.log"), "left by a run that ended");
        {
            UnsavedKeeper other(systemFileSystem(), folder);
            other.tableChanged(namedTable(5, 4));
            other.flush();
        }
        QCOMPARE(fileBytes(dir.filePath("Sin grabar.log")), bytesOf(namedTable(4, 3)));
        // Had the other keeper taken the first slot, the running one's copy would have been moved
        // here.
        QVERIFY(!QFileInfo::exists(dir.filePath("Sin grabar anterior.log")));
        QCOMPARE(fileBytes(dir.filePath("Sin grabar 2 anterior.log")),
                 QByteArray("left by a run that ended"));
        QCOMPARE(fileBytes(dir.filePath("Sin grabar 2.log")), bytesOf(namedTable(5, 4)));
    }

    // With no thread to be had, each copy is written before the change returns; a later
    // change still tries for a thread and, once it starts, writes there.
    void aCopyIsKeptWhenNoThreadStarts() {
        QTemporaryDir dir;
        const std::string folder = QFile::encodeName(dir.path() + "/").toStdString();
        UnsavedKeeper keeper(systemFileSystem(), folder);
        // Counts every attempt to start a thread, not just the refused ones: the first two throw
        // and the third succeeds, which makes the 3 expected at the end.
        int refused = 0;
        keeper.setThreadStarter([&refused](std::function<void()> work) -> std::thread {
            // The exception std::thread itself throws when the system has no thread to give.
            if (++refused <= 2)
                throw std::system_error(EAGAIN, std::generic_category());
            return std::thread(std::move(work));
        });
        bool lost = false;
        keeper.whenCopyIsLost([&lost] { lost = true; });
        keeper.tableChanged(namedTable(4, 3));
        // No flush() before this on purpose: the copy must already be on disk when tableChanged()
        // returns.
        QCOMPARE(fileBytes(dir.filePath("Sin grabar.log")), bytesOf(namedTable(4, 3)));
        keeper.tableChanged(namedTable(5, 4));
        QCOMPARE(fileBytes(dir.filePath("Sin grabar.log")), bytesOf(namedTable(5, 4)));
        keeper.tableChanged(namedTable(6, 5));
        // This change got its thread, so the file can be compared only after waiting for it.
        keeper.flush();
        QCOMPARE(refused, 3);
        QCOMPARE(fileBytes(dir.filePath("Sin grabar.log")), bytesOf(namedTable(6, 5)));
        QVERIFY(!lost);
    }

    // Whatever stands where a slot's lock file goes, the copy goes to the next slot, and the
    // thing is left as it was.
    void anUnusableLockFileMovesToTheNextSlot_data() {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"link", "dangling link", "unreadable", "fifo", "folder"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }

    void anUnusableLockFileMovesToTheNextSlot() {
        QFETCH(QString, kind);
        // Permission bits do not stop the superuser, so mode 0 would leave the lock file usable
        // and the case would test nothing.
        if (kind == "unreadable" && ::geteuid() == 0)
            QSKIP("the superuser opens any file");
        QTemporaryDir dir;
        const QByteArray lock = QFile::encodeName(dir.filePath(".Sin grabar.lock"));
        writeBytes(dir.filePath("elsewhere"), "kept");
        // The target is relative, so it leads to the file beside it. Its "kept" is compared at the
        // end, to show that nothing was written through the link.
        if (kind == "link")
            QCOMPARE(::symlink("elsewhere", lock.constData()), 0);
        // Creating a file through this link would make "nothing" appear, and the listing below
        // would show it.
        if (kind == "dangling link")
            QCOMPARE(::symlink("nothing", lock.constData()), 0);
        if (kind == "unreadable") {
            writeBytes(QFile::decodeName(lock), {});
            QCOMPARE(::chmod(lock.constData(), 0), 0);
        }
        // Opening a fifo can block until its other end is opened, so a keeper that simply opened
        // it might hang here.
        if (kind == "fifo")
            QCOMPARE(::mkfifo(lock.constData(), 0600), 0);
        if (kind == "folder")
            QCOMPARE(::mkdir(lock.constData(), 0700), 0);
        UnsavedKeeper keeper(systemFileSystem(), QFile::encodeName(dir.path() + "/").toStdString());
        int lost = 0;
        keeper.whenCopyIsLost([&lost] { ++lost; });
        keeper.tableChanged(namedTable(4, 3));
        keeper.flush();
        // Moving on to another slot is not a loss, so the user is told nothing.
        QCOMPARE(lost, 0);
        QCOMPARE(fileBytes(dir.filePath("Sin grabar 2.log")), bytesOf(namedTable(4, 3)));
        QCOMPARE(entries(dir.path()), (QStringList{".Sin grabar 2.lock", ".Sin grabar.lock",
                                                   "Sin grabar 2.log", "elsewhere"}));
        QCOMPARE(fileBytes(dir.filePath("elsewhere")), QByteArray("kept"));
    }

    // The one message names what keeps the copy from being written, not just the folder.
    void theLossSaysWhy_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no such folder") << "nada/"
                                        << "la carpeta no existe";
        // Here "fichero" is the plain file the test writes, so the path exists but not as a
        // folder; the words are the same as for a missing one.
        QTest::newRow("a file for a folder") << "fichero/"
                                             << "la carpeta no existe";
        QTest::newRow("no data folder") << ""
                                        << "no hay carpeta de datos";
    }

    void theLossSaysWhy() {
        QFETCH(QString, folder);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        writeBytes(dir.filePath("fichero"), "x");
        // An empty column is passed on as it is. Joined to the temporary folder it would name a
        // folder that exists, and the copy would succeed.
        UnsavedKeeper keeper(systemFileSystem(),
                             folder.isEmpty()
                                 ? std::string()
                                 : QFile::encodeName(dir.filePath(folder)).toStdString());
        QStringList reasons;
        // The reason is read inside the callback, so it must already be set when the keeper
        // reports the loss.
        keeper.whenCopyIsLost([&] { reasons << keeper.lossReason(); });
        keeper.tableChanged(namedTable(4, 3));
        keeper.flush();
        keeper.tableChanged(namedTable(5, 3));
        keeper.flush();
        // Both changes fail, but the list holds one entry: a loss that goes on is reported once,
        // not at every change.
        QCOMPARE(reasons, QStringList{reason});
    }
};

QTEST_GUILESS_MAIN(UnsavedSlotsTest)
#include "tst_editor_unsavedslots.moc"
