#include "editor/unsavedkeeper.h"

#include "document/workfile.h"
#include "files/atomicfile.h"

#include <cerrno>
#include <system_error>

namespace quelvara {

namespace {

QString refusal(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("la carpeta no existe");
    case EACCES:
    case EPERM:
        return QStringLiteral("no hay permiso para escribir en la carpeta");
    case EROFS:
        return QStringLiteral("el disco es de solo lectura");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("no queda espacio en el disco");
    case EBUSY:
        return QStringLiteral("todas las copias están en uso por otros editores");
    default:
        return QStringLiteral("error %1 del sistema").arg(error);
    }
}

} // namespace

UnsavedKeeper::UnsavedKeeper(FileSystem& files, const std::string& folder)
    : files(files), slot(files, folder), hasFolder(!folder.empty()) {}

UnsavedKeeper::~UnsavedKeeper() {
    {
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_one();
    if (worker.joinable())
        worker.join();
}

void UnsavedKeeper::whenCopyIsLost(std::function<void()> report) {
    copyLost = std::move(report);
}

void UnsavedKeeper::tableReadOrSaved(const Timetable& table) {
    safe = encodeWorkFile(table);
}

void UnsavedKeeper::tableChanged(const Timetable& table) {
    std::vector<std::uint8_t> bytes = encodeWorkFile(table);
    // Nothing new to keep: already in a file, or already handed over.
    if (bytes == safe || bytes == handed)
        return;
    handed = bytes;
    hand(std::move(bytes));
}

void UnsavedKeeper::hand(std::vector<std::uint8_t> bytes) {
    std::unique_lock lock(mutex);
    waiting = std::move(bytes);
    if (!worker.joinable()) {
        try {
            worker = startThread([this] { run(); });
        } catch (const std::system_error&) {
            // Late but kept: the window waits for this one write rather than lose the table.
            writeWaiting(lock);
            return;
        }
    }
    lock.unlock();
    wake.notify_one();
}

void UnsavedKeeper::flush() {
    std::unique_lock lock(mutex);
    idle.wait(lock, [this] { return !waiting && !writing; });
}

void UnsavedKeeper::run() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return waiting || stopping; });
        if (!waiting)
            return; // stopping with nothing left to write
        writeWaiting(lock);
    }
}

// Called with the lock held and a table waiting; writes it with the lock released.
void UnsavedKeeper::writeWaiting(std::unique_lock<std::mutex>& lock) {
    std::vector<std::uint8_t> bytes = std::move(*waiting);
    waiting.reset();
    writing = true;
    lock.unlock();
    if (!keep(bytes) && !lossReported) {
        lossReported = true;
        if (copyLost)
            copyLost();
    }
    lock.lock();
    writing = false;
    idle.notify_all();
}

// The first write of a run must not overwrite a table an earlier run left in the slot and
// nobody has read back yet; while it cannot be moved away, nothing is written over it.
bool UnsavedKeeper::keep(const std::vector<std::uint8_t>& bytes) {
    if (!hasFolder) {
        reason = QStringLiteral("no hay carpeta de datos");
        return false;
    }
    if (!slot.held() && !slot.take()) {
        reason = refusal(slot.error());
        return false;
    }
    if (!earlierKept && !(earlierKept = slot.keepEarlierCopy())) {
        reason = QStringLiteral("no se puede apartar la copia que dejó otra sesión");
        return false;
    }
    const FileError error = writeFileAtomically(files, slot.copyPath(), bytes);
    reason = QString::fromStdString(fileErrorMessage(error));
    return error.ok();
}

} // namespace quelvara
