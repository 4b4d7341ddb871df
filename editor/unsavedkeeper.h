#pragma once

#include "document/timetable.h"
#include "editor/unsavedslot.h"
#include "files/filesystem.h"

#include <QString>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quelvara {

inline constexpr const char* UnsavedWorkName = "Sin grabar";
inline constexpr const char* EarlierUnsavedWorkName = "Sin grabar anterior";

// Keeps the table as a work file of its own slot ("Sin grabar", "Sin grabar 2", …) whenever it
// differs from what was last read or saved, so quitting, a crash or a power cut never loses it.
// Writes go to one worker thread: only the latest table waiting is written, writes never
// overlap, and the destructor finishes the one still waiting. The first write that fails is
// reported once; the user's own saves report theirs.
class UnsavedKeeper {
public:
    // `folder` in the file system's encoding, ending with "/".
    UnsavedKeeper(FileSystem& files, const std::string& folder);
    ~UnsavedKeeper();
    UnsavedKeeper(const UnsavedKeeper&) = delete;
    UnsavedKeeper& operator=(const UnsavedKeeper&) = delete;

    // Called on the worker thread (the caller's when none could start), once in the run, the
    // first time a copy could not be kept. Set before the first change.
    void whenCopyIsLost(std::function<void()> report);
    // Inside that report: why the copy could not be kept, in the user's words.
    const QString& lossReason() const { return reason; }

    // After "Leer" or "Grabar" succeeded: the table as it is now is safe in a file.
    void tableReadOrSaved(const Timetable& table);
    // After a command that may have changed the table.
    void tableChanged(const Timetable& table);
    // Waits until no write is waiting or running.
    void flush();

    // How the worker is started; it throws std::system_error when no thread can be had, and
    // the copy is then written on the caller's thread. Tests make it fail.
    using ThreadStarter = std::function<std::thread(std::function<void()>)>;
    void setThreadStarter(ThreadStarter starter) { startThread = std::move(starter); }

private:
    void hand(std::vector<std::uint8_t> bytes);
    void run();
    void writeWaiting(std::unique_lock<std::mutex>& lock);
    bool keep(const std::vector<std::uint8_t>& bytes);

    std::optional<std::vector<std::uint8_t>> safe;   // bytes last read or saved
    std::optional<std::vector<std::uint8_t>> handed; // bytes last given to the worker
    std::function<void()> copyLost;
    ThreadStarter startThread = [](std::function<void()> work) { return std::thread(work); };

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::optional<std::vector<std::uint8_t>> waiting; // latest wins
    bool writing = false;
    bool stopping = false;
    FileSystem& files;
    // Worker only:
    UnsavedSlot slot;
    bool earlierKept = false;
    bool lossReported = false;
    bool hasFolder;
    QString reason;
    std::thread worker; // started with the first write
};

} // namespace quelvara
