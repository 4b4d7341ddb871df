/*
 * Passes each file operation to the POSIX call of the same name and offers one shared object for
 * it through systemFileSystem(). The wrappers add no retries and leave errno as the call set it,
 * so EINTR and short transfers are for the caller to handle. Only list() does more, gathering a
 * folder's names over several calls.
 */
#include "files/filesystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace quelvara {

int PosixFileSystem::openat(int folder, const char* path, int flags, mode_t mode) {
    // The leading :: reaches the system's function; without it the method would call itself. The
    // mode matters only when the flags create a file.
    return ::openat(folder, path, flags, mode);
}

int PosixFileSystem::close(int fd) {
    return ::close(fd);
}

ssize_t PosixFileSystem::read(int fd, void* buffer, std::size_t size) {
    return ::read(fd, buffer, size);
}

ssize_t PosixFileSystem::write(int fd, const void* bytes, std::size_t size) {
    // May take fewer bytes than asked, so callers loop on the count returned.
    return ::write(fd, bytes, size);
}

int PosixFileSystem::fsync(int fd) {
    return ::fsync(fd);
}

int PosixFileSystem::fchmod(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}

int PosixFileSystem::fchown(int fd, uid_t owner, gid_t group) {
    return ::fchown(fd, owner, group);
}

int PosixFileSystem::flock(int fd, int operation) {
    return ::flock(fd, operation);
}

int PosixFileSystem::linkat(int fromFolder, const char* from, int toFolder, const char* to,
                            int flags) {
    return ::linkat(fromFolder, from, toFolder, to, flags);
}

int PosixFileSystem::renameat(int fromFolder, const char* from, int toFolder, const char* to) {
    return ::renameat(fromFolder, from, toFolder, to);
}

int PosixFileSystem::unlinkat(int folder, const char* path, int flags) {
    return ::unlinkat(folder, path, flags);
}

int PosixFileSystem::mkdirat(int folder, const char* path, mode_t mode) {
    return ::mkdirat(folder, path, mode);
}

int PosixFileSystem::fstatat(int folder, const char* path, struct stat* status, int flags) {
    return ::fstatat(folder, path, status, flags);
}

int PosixFileSystem::fstat(int fd, struct stat* status) {
    return ::fstat(fd, status);
}

ssize_t PosixFileSystem::readlinkat(int folder, const char* path, char* buffer, std::size_t size) {
    // The system adds no terminating null; only the returned count tells where the target ends.
    return ::readlinkat(folder, path, buffer, size);
}

// A descriptor of its own, so the caller's stays open and at its place.
bool PosixFileSystem::list(int folder, std::vector<std::string>& names) {
    // Opening "." gives a separate read position, which a dup of the caller's descriptor would
    // share.
    const int own = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // On success the stream owns the descriptor and closedir closes it; on failure it is still
    // ours to close.
    DIR* dir = own >= 0 ? ::fdopendir(own) : nullptr;
    if (!dir) {
        if (own >= 0) {
            ::close(own);
        }
        return false;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            // Names are appended, so whatever the caller's vector already held stays.
            names.push_back(name);
        }
    }
    ::closedir(dir);
    return true;
}

FileSystem& systemFileSystem() {
    // Built on the first call, once even if several threads arrive together.
    static PosixFileSystem posix;
    return posix;
}

} // namespace quelvara
