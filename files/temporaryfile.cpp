#include "files/temporaryfile.h"

#include "files/filesystem.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <vector>

namespace quelvara {

namespace {

constexpr int NameAttempts = 100;
constexpr char Prefix[] = ".qv-";
constexpr std::size_t RandomLetters = 8;
constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
// A writer between creating its named file and locking it is well under this old.
constexpr std::time_t AbandonedAfterSeconds = 60;

// Short whatever the target's name, so every name the file system takes can be saved.
std::string temporaryName() {
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, sizeof Letters - 2);
    std::string name = Prefix;
    for (std::size_t i = 0; i < RandomLetters; ++i) {
        name.push_back(Letters[pick(random)]);
    }
    return name;
}

bool isTemporaryName(const std::string& name) {
    const std::string prefix = Prefix;
    return name.size() == prefix.size() + RandomLetters && name.starts_with(prefix) &&
           name.find_first_not_of(Letters, prefix.size()) == std::string::npos;
}

// The file systems without unnamed files (vfat, some network and FUSE ones) say so with these.
bool refusesUnnamed(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes `name` when it is a leftover no writer holds any more.
void removeIfAbandoned(FileSystem& system, int folder, const std::string& name) {
    const int fd =
        system.openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0) {
        return;
    }
    struct stat locked {};
    struct stat named {};
    if (system.flock(fd, LOCK_EX | LOCK_NB) == 0 && system.fstat(fd, &locked) == 0 &&
        S_ISREG(locked.st_mode) && std::time(nullptr) - locked.st_mtime > AbandonedAfterSeconds &&
        system.fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        sameFile(locked, named)) {
        system.unlinkat(folder, name.c_str(), 0);
    }
    system.close(fd);
}

} // namespace

TemporaryFile::TemporaryFile(FileSystem& system, int folder, Kind kind)
    : system(system), folder(folder) {
    if (kind == Kind::Unnamed) {
        openError = openUnnamed();
        if (fd >= 0 || !refusesUnnamed(openError)) {
            return;
        }
    }
    openError = createNamed();
}

TemporaryFile::~TemporaryFile() {
    if (!name.empty()) {
        system.unlinkat(folder, name.c_str(), 0);
    }
    // Closing drops the lock, only once the name is gone.
    if (fd >= 0) {
        system.close(fd);
    }
}

int TemporaryFile::openUnnamed() {
#ifdef O_TMPFILE
    // Both kinds are created through the umask, as any new file.
    fd = system.openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    return fd >= 0 ? lock() : errno;
#else
    return EOPNOTSUPP;
#endif
}

int TemporaryFile::createNamed() {
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        std::string candidate = temporaryName();
        fd =
            system.openat(folder, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            name = std::move(candidate);
            return lock();
        }
        if (errno != EEXIST) {
            return errno;
        }
    }
    return EEXIST;
}

// Waits only while a cleaning save looks at the fresh file. A file system without locks still
// takes the file; its leftovers are then never told from a live writer's, so never removed.
int TemporaryFile::lock() {
    for (;;) {
        if (system.flock(fd, LOCK_EX) == 0) {
            return 0;
        }
        if (errno != EINTR) {
            return errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP ? 0 : errno;
        }
    }
}

int TemporaryFile::setOwner(uid_t owner, gid_t group) {
    return system.fchown(fd, owner, group) == 0 ? 0 : errno;
}

int TemporaryFile::setMode(mode_t mode) {
    return system.fchmod(fd, mode) == 0 ? 0 : errno;
}

int TemporaryFile::writeAll(std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = system.write(fd, bytes.data() + done, bytes.size() - done);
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
    return system.fsync(fd) == 0 ? 0 : errno;
}

// linkat cannot replace a name, so the file is linked under a fresh temporary name first; a
// kill between that and the rename leaves it, for a later save to remove.
int TemporaryFile::linkTemporaryName() {
    if (!name.empty()) {
        return 0;
    }
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        std::string candidate = temporaryName();
        int linked =
            system.linkat(AT_FDCWD, self.c_str(), folder, candidate.c_str(), AT_SYMLINK_FOLLOW);
        if (linked != 0 && errno == ENOENT) {
            // No /proc: the descriptor itself, which needs a capability the superuser has.
            linked = system.linkat(fd, "", folder, candidate.c_str(), AT_EMPTY_PATH);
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

FileError TemporaryFile::replace(const std::string& target) {
    if (int error = linkTemporaryName()) {
        return failedAt(FileStep::Link, error);
    }
    if (system.renameat(folder, name.c_str(), folder, target.c_str()) != 0) {
        return failedAt(FileStep::Rename, errno);
    }
    name.clear();
    return {};
}

void TemporaryFile::removeAbandoned(FileSystem& system, int folder) {
    std::vector<std::string> names;
    if (!system.list(folder, names)) {
        return;
    }
    for (const std::string& name : names) {
        if (isTemporaryName(name)) {
            removeIfAbandoned(system, folder, name);
        }
    }
}

} // namespace quelvara
