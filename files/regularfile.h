#pragma once

#include "files/fileerror.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace quelvara {

class FileSystem;

// A file opened for reading only when it is a regular file (a link is followed to one). A FIFO,
// a device or a folder is never opened: opening a FIFO blocks, and a device may never end.
class RegularFile {
public:
    RegularFile(FileSystem& system, const std::string& path);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool isOpen() const { return fd >= 0; }
    // Why it could not be opened, or why the last read failed.
    const FileError& error() const { return failure; }
    // The size when it was opened; the file may change while it is read.
    std::uint64_t size() const { return openedSize; }

    // Fills `buffer` from the current position; fewer bytes only at the end of the file.
    // Nothing on a read error.
    std::optional<std::size_t> read(std::span<std::uint8_t> buffer);

private:
    void refuse(int osError);

    FileSystem& system;
    int fd = -1;
    std::uint64_t openedSize = 0;
    FileError failure;
};

} // namespace quelvara
