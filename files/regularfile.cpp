/*
 * Opens a path for reading after checking that it names a regular file, then reads through the
 * descriptor. fd stays -1 after a refusal or a failed open, so callers must check isOpen() before
 * read().
 */
#include "files/regularfile.h"

#include "files/filesystem.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace quelvara {

// The name is looked at before it is opened, and the descriptor again after, because the name
// may be replaced in between.
RegularFile::RegularFile(const std::string& path) {
    FileSystem& system = fileSystem();
    struct stat named {};
    if (system.fstatat(AT_FDCWD, path.c_str(), &named, 0) != 0 || !S_ISREG(named.st_mode)) {
        return;
    }
    do {
        // O_NONBLOCK keeps the open from hanging if a FIFO has taken the name since the check.
        fd = system.openat(AT_FDCWD, path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
    } while (fd < 0 && errno == EINTR);
    struct stat opened {};
    if (fd >= 0 && (system.fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode))) {
        system.close(fd);
        fd = -1;
    }
    openedSize = fd >= 0 ? static_cast<std::uint64_t>(opened.st_size) : 0;
}

RegularFile::~RegularFile() {
    if (fd >= 0) {
        fileSystem().close(fd);
    }
}

std::optional<std::size_t> RegularFile::read(std::span<std::uint8_t> buffer) {
    std::size_t done = 0;
    // A short read is not the end: with a 100-byte buffer, reads of 60 and 40 return 100, while 60
    // followed by 0 returns 60. An error after some bytes discards the count.
    while (done < buffer.size()) {
        const auto n = fileSystem().read(fd, buffer.data() + done, buffer.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

} // namespace quelvara
