/*
 * Turns the failed step and errno held by a FileError into the number and text shown to the user.
 * number() decides from the step alone for Folder and Open, and passes the errno of later steps to
 * numberForErrno. fileErrorMessage joins that number with the text found for it in errorTexts.
 */
#include "files/fileerror.h"

#include <array>
#include <cerrno>

namespace quelvara {

namespace {

struct ErrorText {
    int number;
    const char* text;
};

// Keep the ErrPathAccess row: fileErrorText falls back on it by calling itself, and would recurse
// without end if it were gone.
constexpr std::array<ErrorText, 7> errorTexts{{
    {ErrBadFileName, "Bad file name or number"},
    {ErrDeviceIo, "Device I/O error"},
    {ErrDiskFull, "Disk full"},
    {ErrPermissionDenied, "Permission denied"},
    {ErrDiskNotReady, "Disk not ready"},
    {ErrDiskMedia, "Disk media error"},
    {ErrPathAccess, "Path/file access error"},
}};

int numberForErrno(int osErrno) {
    switch (osErrno) {
    case EBADF:
        return ErrDeviceIo;
    case ENOSPC:
    case EFBIG: // past the file size limit: no room for this file
#ifdef EDQUOT
    case EDQUOT:
#endif
        return ErrDiskFull;
    case ErrnoReadOnlyFile:
    case EACCES:
    case EPERM:
    case EROFS:
    case EAGAIN:
#if defined(EWOULDBLOCK) && EWOULDBLOCK != EAGAIN
    // Compiled only where the value differs from EAGAIN, since a repeated case value is an error.
    case EWOULDBLOCK:
#endif
        return ErrPermissionDenied;
    case ENXIO:
    case ENODEV:
#ifdef ENOMEDIUM
    case ENOMEDIUM:
#endif
        return ErrDiskNotReady;
    case EIO:
        return ErrDiskMedia;
    default:
        // ENOMEM and ErrnoTooLargeToDraw end here, so both give 75.
        return ErrPathAccess;
    }
}

} // namespace

int FileError::number() const {
    switch (step) {
    case FileStep::None:
        return 0;
    case FileStep::Folder:
    case FileStep::Open:
        return ErrBadFileName;
    // ENOSPC from Write gives 61; from Open it would give 52.
    default:
        return numberForErrno(osError);
    }
}

std::string FileError::text() const {
    return ok() ? std::string() : fileErrorText(number());
}

std::string fileErrorText(int number) {
    for (const auto& entry : errorTexts) {
        if (entry.number == number) {
            return entry.text;
        }
    }
    return fileErrorText(ErrPathAccess);
}

std::string fileErrorMessage(const FileError& error) {
    std::string message = "Err:  ";
    message.append(std::to_string(error.number())).append(" ").append(error.text());
    return message;
}

} // namespace quelvara
