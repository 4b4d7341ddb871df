#pragma once

#include <cerrno>
#include <string>

namespace quelvara {

// The call of a file operation that failed. Folder: opening the folder a file is written in.
enum class FileStep { None, Folder, Open, Write, Sync, Link, Rename, Remove, Read };

// Not system errnos: refusals of the file layer's own, carried the same way.
inline constexpr int ErrnoNotRegular = 100001;   // a FIFO, device, socket or folder of that name
inline constexpr int ErrnoWildcard = 100002;     // "*" or "?" in the name
inline constexpr int ErrnoReadOnlyFile = 100003; // a read-only target that is not to be replaced
inline constexpr int ErrnoTargetMoved = 100004;  // another file took the target's name meanwhile
inline constexpr int ErrnoTooLargeToDraw = EOVERFLOW;

// How a file operation failed: the step and the system's errno. The number the user is shown
// is chosen from them only when a message is made.
struct FileError {
    FileStep step = FileStep::None;
    int osError = 0;

    bool ok() const { return step == FileStep::None; }
    // Opening or creating the file gives 52 whatever the reason; a later step says its errno
    // in the table's terms (a full disk is 61 wherever it strikes).
    int number() const;
    std::string text() const;
};

inline constexpr int ErrBadFileName = 52;
inline constexpr int ErrDeviceIo = 57;
inline constexpr int ErrDiskFull = 61;
inline constexpr int ErrPermissionDenied = 70;
inline constexpr int ErrDiskNotReady = 71;
inline constexpr int ErrDiskMedia = 72;
inline constexpr int ErrPathAccess = 75;

inline FileError failedAt(FileStep step, int osError) {
    return {step, osError};
}

// No memory for a picture, and a table whose rectangles are too large to draw: both 75.
inline FileError outOfMemory() {
    return {FileStep::Write, ENOMEM};
}
inline FileError tooLargeToDraw() {
    return {FileStep::Write, ErrnoTooLargeToDraw};
}

// The table's text of a number ("Disk full" for 61); unknown numbers give 75's.
std::string fileErrorText(int number);

// "Err:  61 Disk full": the number with one leading blank, then one blank and the text.
std::string fileErrorMessage(const FileError& error);

} // namespace quelvara
