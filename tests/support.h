#pragma once

// Helpers several test programs share. Parts that need the toolkit's GUI or widgets are there
// only for programs that link them.

#include "document/cell.h"
#include "document/timetable.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace testsupport {

// A private run folder inside `home` holding "stale-0": a Wayland socket left behind by a
// compositor that is gone, so connecting to it is refused.
inline QString staleWaylandSocketFolder(const QTemporaryDir& home) {
    const QString folder = home.path() + QStringLiteral("/run");
    QDir().mkpath(folder);
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/stale-0"));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(),
                std::min<std::size_t>(path.size(), sizeof address.sun_path - 1));
    const int socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
    bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    close(socketFd);
    return folder;
}

// Reads `width` bytes at `at` as one little-endian unsigned number.
template <class Bytes> std::uint32_t littleEndian(const Bytes& bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | std::uint8_t(bytes[static_cast<decltype(bytes.size())>(at + i)]);
    return value;
}

// Every cell's text names its place, so a cell that lands elsewhere shows.
inline quelvara::Timetable namedTable(int columns, int rows) {
    using namespace quelvara;
    Timetable table;
    table.createTimetable(columns, rows, rgb(10, 20, 30), 3);
    for (const Cell& cell : table.cells()) {
        table.cellAt(cell.column, cell.row).text =
            "c" + std::to_string(cell.column) + "r" + std::to_string(cell.row);
    }
    return table;
}

// A cell of a 4 x 4 table at (2, 3) whose every format field differs from a fresh cell's.
inline quelvara::Cell formattedCell() {
    using namespace quelvara;
    Timetable table;
    table.createTimetable(4, 4, rgb(1, 2, 3), 5);
    Cell cell = table.cellAt(2, 3);
    cell.format =
        CellFormat{rgb(0x10, 0x20, 0x30), rgb(0x40, 0x50, 0x60), "Arial", 18, 1, 2, -1, 1, 1};
    cell.text = "Recreo";
    cell.alignment = AlignCenter;
    return cell;
}

// The whole file, or nothing when it cannot be read.
inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the file with exactly these bytes.
inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

inline QByteArray toBytes(const std::vector<std::uint8_t>& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// Fails every write past `limit` bytes, as a full medium would part-way through, for the life of
// the object.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        small.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved{};
};

// Sets fs.protected_symlinks while it lives and puts back what it found: the setting is the
// machine's, not the test's. ok() is false where it cannot be set (not the superuser, or a
// read-only /proc).
class ProtectedSymlinks {
public:
    explicit ProtectedSymlinks(char value) {
        saved = fileBytes(QString::fromLatin1(Setting)).trimmed();
        set = !saved.isEmpty() && write(QByteArray(1, value));
    }
    ~ProtectedSymlinks() {
        if (set)
            write(saved);
    }
    ProtectedSymlinks(const ProtectedSymlinks&) = delete;
    ProtectedSymlinks& operator=(const ProtectedSymlinks&) = delete;

    bool ok() const { return set; }

private:
    static constexpr const char* Setting = "/proc/sys/fs/protected_symlinks";
    static bool write(const QByteArray& value) {
        QFile file(QString::fromLatin1(Setting));
        return file.open(QIODevice::WriteOnly) && file.write(value + '\n') > 0 && file.flush();
    }
    QByteArray saved;
    bool set = false;
};

// `link`, naming `target`, made by another user (nobody) in `folder`, which becomes sticky and
// writable by anyone, as /tmp is. Only the superuser can give a link away.
inline bool makeForeignLink(const QString& folder, const QString& target, const QString& link) {
    const QByteArray linkName = QFile::encodeName(link);
    return ::chmod(QFile::encodeName(folder).constData(), 01777) == 0 &&
           ::symlink(QFile::encodeName(target).constData(), linkName.constData()) == 0 &&
           ::lchown(linkName.constData(), 65534, 65534) == 0;
}

} // namespace testsupport

#ifdef QT_GUI_LIB
#include "draw/drawsurface.h"
#include "draw/fontcache.h"
#include "draw/tablerenderer.h"
#include "draw/textmeasurer.h"

#include <QSettings>

namespace testsupport {

// Every character `advance` pixels wide, except those given their own width, so line breaking
// is tested apart from any font.
class FixedMeasurer : public quelvara::TextMeasurer {
public:
    explicit FixedMeasurer(int advance = 10, std::map<char16_t, int> special = {})
        : advance(advance), special(std::move(special)) {}
    int textWidth(QStringView text) const override {
        int width = 0;
        for (QChar c : text) {
            const auto own = special.find(c.unicode());
            width += own == special.end() ? advance : own->second;
        }
        return width;
    }

private:
    int advance;
    std::map<char16_t, int> special;
};

// A surface and table renderer over a private font cache at 96 dpi.
struct RendererFixture {
    quelvara::FontCache fonts{96};
    quelvara::DrawSurface surface{fonts};
    quelvara::TableRenderer renderer{surface};
};

// Points the toolkit's user settings (where the colour dialog keeps custom colours) and the
// standard folders away from the user's own, for the life of the object.
class PrivateSettings {
public:
    PrivateSettings() {
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
    }
    bool isValid() const { return folder.isValid(); }

private:
    QTemporaryDir folder;
};

} // namespace testsupport
#endif

#ifdef QT_WIDGETS_LIB
#include <QApplication>
#include <QColorDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>

// Runs `act` on the first visible top-level T once it shows, from inside whatever event loop
// waits for it. Gives up after a few seconds so a missing dialog fails the test, not hangs it.
template <class T> void whenShown(std::function<void(T&)> act) {
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [timer, clock, act] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* found = qobject_cast<T*>(widget);
            if (found && found->isVisible()) {
                timer->stop();
                timer->deleteLater();
                delete clock;
                act(*found);
                return;
            }
        }
        if (clock->elapsed() > 5000) {
            timer->stop();
            timer->deleteLater();
            delete clock;
        }
    });
    timer->start(5);
}

namespace testsupport {

// While it lives, rejects any colour chooser that opens, so one opened by mistake fails the
// test instead of blocking it; `opened()` says whether one did.
class ChooserGuard {
public:
    ChooserGuard() {
        timer.callOnTimeout([this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* chooser = qobject_cast<QColorDialog*>(widget);
                    chooser && chooser->isVisible()) {
                    seen = true;
                    chooser->reject();
                }
            }
        });
        timer.start(5);
    }
    bool opened() const { return seen; }

private:
    QTimer timer;
    bool seen = false;
};

} // namespace testsupport
#endif
