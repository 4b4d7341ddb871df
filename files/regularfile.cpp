/*
 * Opens a path for reading only if it leads to a regular file, then reads it in caller-sized
 * pieces. The constructor checks the name, opens it and checks the descriptor; a failure on the
 * way goes to refuse(), which keeps the reason and leaves fd at -1. Check isOpen() before read(),
 * which uses fd as it is.
 */
#include "files/regularfile.h"

#include "files/filesystem.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace quelvara {

namespace {

int notRegular(const struct stat& status) {
    return S_ISDIR(status.st_mode) ? EISDIR : ErrnoNotRegular;
}

} // namespace

// The name is looked at before it is opened, and the descriptor again after, because the name
// may be replaced in between.
RegularFile::RegularFile(FileSystem& system, const std::string& path) : system(system) {
    struct stat named {};
    // Flags of 0 follow links, so a dangling link is refused here with ENOENT.
    if (system.fstatat(AT_FDCWD, path.c_str(), &named, 0) != 0) {
        refuse(errno);
        return;
    }
    if (!S_ISREG(named.st_mode)) {
        refuse(notRegular(named));
        return;
    }
    do {
        // O_NONBLOCK keeps the open from waiting if a FIFO took the name after the check.
        fd = system.openat(AT_FDCWD, path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        refuse(errno);
        return;
    }
    struct stat opened {};
    if (system.fstat(fd, &opened) != 0) {
        refuse(errno);
    } else if (!S_ISREG(opened.st_mode)) {
        refuse(notRegular(opened));
    } else {
        openedSize = static_cast<std::uint64_t>(opened.st_size);
    }
}

RegularFile::~RegularFile() {
    if (fd >= 0) {
        system.close(fd);
    }
}

void RegularFile::refuse(int osError) {
    // The errno came in by value, so the close below cannot change the reason kept.
    failure = failedAt(FileStep::Open, osError);
    if (fd >= 0) {
        system.close(fd);
        // Keeps the destructor from closing the same descriptor twice.
        fd = -1;
    }
}

std::optional<std::size_t> RegularFile::read(std::span<std::uint8_t> buffer) {
    std::size_t done = 0;
    while (done < buffer.size()) {
        // Continues after a short read: with a buffer of 10, reads of 6, 3 and 0 return 9.
        const auto n = system.read(fd, buffer.data() + done, buffer.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            failure = failedAt(FileStep::Read, errno);
            // The count of bytes already read in this call is lost, but the file stays open.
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
