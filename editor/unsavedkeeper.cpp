#include "editor/unsavedkeeper.h"

#include "files/atomicfile.h"
#include "document/pathrules.h"
#include "document/workfile.h"

#include <cstdio>
#include <filesystem>

namespace quelvara {

UnsavedKeeper::UnsavedKeeper(const std::string& folder)
    : unsavedPath(workFilePath(folder, UnsavedWorkName)),
      earlierUnsavedPath(workFilePath(folder, EarlierUnsavedWorkName)) {}

UnsavedKeeper::~UnsavedKeeper() {
    {
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_one();
    if (worker.joinable())
        worker.join();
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
    {
        const std::lock_guard lock(mutex);
        waiting = std::move(bytes);
        if (!worker.joinable())
            worker = std::thread([this] { run(); });
    }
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
        std::vector<std::uint8_t> bytes = std::move(*waiting);
        waiting.reset();
        writing = true;
        lock.unlock();
        if (firstWrite) {
            keepEarlierRun();
            firstWrite = false;
        }
        writeFileAtomically(unsavedPath, bytes); // silent: a failure only loses this copy
        lock.lock();
        writing = false;
        idle.notify_all();
    }
}

// The first change of a run must not overwrite a table an earlier run left and nobody has read
// back yet. Only a file is moved: anything else in the way stays where it is.
void UnsavedKeeper::keepEarlierRun() {
    std::error_code error;
    if (std::filesystem::is_regular_file(unsavedPath, error))
        std::rename(unsavedPath.c_str(), earlierUnsavedPath.c_str());
}

} // namespace quelvara
