#pragma once

#include "document/timetable.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quelvara {

inline constexpr const char* UnsavedWorkName = "Sin grabar";
inline constexpr const char* EarlierUnsavedWorkName = "Sin grabar anterior";

// Keeps the table as the work file "Sin grabar" whenever it differs from what was last read or
// saved, so quitting, a crash or a power cut never loses it. Writes go to one worker thread:
// only the latest table waiting is written, writes never overlap, and the destructor finishes
// the one still waiting. Failures are silent; the user's own saves report theirs.
class UnsavedKeeper {
public:
    // `folder` in the file system's encoding, ending with "/".
    explicit UnsavedKeeper(const std::string& folder);
    ~UnsavedKeeper();
    UnsavedKeeper(const UnsavedKeeper&) = delete;
    UnsavedKeeper& operator=(const UnsavedKeeper&) = delete;

    // After "Leer" or "Grabar" succeeded: the table as it is now is safe in a file.
    void tableReadOrSaved(const Timetable& table);
    // After a command that may have changed the table.
    void tableChanged(const Timetable& table);
    // Waits until no write is waiting or running.
    void flush();

    const std::string& path() const { return unsavedPath; }
    const std::string& earlierPath() const { return earlierUnsavedPath; }

private:
    void hand(std::vector<std::uint8_t> bytes);
    void run();
    void keepEarlierRun();

    std::string unsavedPath;
    std::string earlierUnsavedPath;
    std::optional<std::vector<std::uint8_t>> safe;   // bytes last read or saved
    std::optional<std::vector<std::uint8_t>> handed; // bytes last given to the worker

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::optional<std::vector<std::uint8_t>> waiting; // latest wins
    bool writing = false;
    bool stopping = false;
    bool firstWrite = true; // worker only
    std::thread worker;     // started with the first write
};

} // namespace quelvara
