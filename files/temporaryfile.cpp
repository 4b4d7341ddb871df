#include "files/temporaryfile.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace quelvara {

namespace {

constexpr int NameAttempts = 100;

// Short whatever the target's name, so every name the file system takes can be saved.
std::string temporaryName() {
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, sizeof letters - 2);
    std::string name = ".qv-";
    for (int i = 0; i < 8; ++i) {
        name.push_back(letters[pick(random)]);
    }
    return name;
}

// The file systems without unnamed files (vfat, some network and FUSE ones) say so with these.
bool refusesUnnamed(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

} // namespace

TemporaryFile::TemporaryFile(int folder, Kind kind) : folder(folder), made(kind) {
#ifdef O_TMPFILE
    if (made == Kind::Unnamed) {
        // Both kinds are created through the umask, as any new file.
        fd = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            return;
        }
        if (!refusesUnnamed(errno)) {
            openError = errno;
            return;
        }
    }
#endif
    made = Kind::Named;
    openError = createNamed();
}

TemporaryFile::~TemporaryFile() {
    if (fd >= 0) {
        ::close(fd);
    }
    if (!name.empty()) {
        ::unlinkat(folder, name.c_str(), 0);
    }
}

int TemporaryFile::createNamed() {
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        std::string candidate = temporaryName();
        fd = ::openat(folder, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            name = std::move(candidate);
            return 0;
        }
        if (errno != EEXIST) {
            return errno;
        }
    }
    return EEXIST;
}

int TemporaryFile::setMode(mode_t mode) {
    return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

int TemporaryFile::writeAll(std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return n < 0 ? errno : ENOSPC;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

int TemporaryFile::sync() {
    return ::fsync(fd) == 0 ? 0 : errno;
}

// linkat cannot replace a name, so the file is linked under a fresh temporary name first; only
// a kill between that and the rename can leave it behind.
int TemporaryFile::linkName() {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        std::string candidate = temporaryName();
        int linked = ::linkat(AT_FDCWD, self.c_str(), folder, candidate.c_str(), AT_SYMLINK_FOLLOW);
        if (linked != 0 && errno == ENOENT) {
            // No /proc: the descriptor itself, which needs a capability the superuser has.
            linked = ::linkat(fd, "", folder, candidate.c_str(), AT_EMPTY_PATH);
        }
        if (linked == 0) {
            name = std::move(candidate);
            return 0;
        }
        if (errno != EEXIST) {
            return errno;
        }
    }
    return EEXIST;
}

int TemporaryFile::replace(const std::string& target) {
    if (name.empty()) {
        if (int error = linkName()) {
            return error;
        }
    }
    if (::renameat(folder, name.c_str(), folder, target.c_str()) != 0) {
        return errno;
    }
    name.clear();
    return 0;
}

} // namespace quelvara
