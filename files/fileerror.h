#pragma once

#include <string>

namespace quelvara {

// The error numbers and texts that file writes report to the user.
struct FileError {
    int number = 0;
    std::string text;

    bool ok() const { return number == 0; }
};

inline constexpr int ErrBadFileName = 52;
inline constexpr int ErrDeviceIo = 57;
inline constexpr int ErrDiskFull = 61;
inline constexpr int ErrPermissionDenied = 70;
inline constexpr int ErrDiskNotReady = 71;
inline constexpr int ErrDiskMedia = 72;
inline constexpr int ErrPathAccess = 75;
// Two causes the user is shown as that same 75: no memory for the picture, and a table whose
// rectangles are too large to draw.
inline constexpr int ErrOutOfMemory = ErrPathAccess;
inline constexpr int ErrTableTooLarge = ErrPathAccess;

// The error for a number of the table ("Disk full" for 61); unknown numbers give 75.
FileError fileError(int number);

// A failed open, whatever the cause.
FileError openFailure();

// A failed write, classified from the operating system's errno.
FileError writeFailure(int osErrno);

// "Err:  61 Disk full": the number with one leading blank, then one blank and the text.
std::string fileErrorMessage(const FileError& error);

} // namespace quelvara
