#pragma once

#include <cstddef>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

namespace quelvara {

// Every call to the file system that the program makes goes through one of these, handed to
// whatever saves, reads or looks at files, so a test can give its own a faulty one. Each
// returns what the system call does, with errno set the same way.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    virtual int openat(int folder, const char* path, int flags, mode_t mode) = 0;
    virtual int close(int fd) = 0;
    virtual ssize_t read(int fd, void* buffer, std::size_t size) = 0;
    virtual ssize_t write(int fd, const void* bytes, std::size_t size) = 0;
    virtual int fsync(int fd) = 0;
    virtual int fchmod(int fd, mode_t mode) = 0;
    virtual int fchown(int fd, uid_t owner, gid_t group) = 0;
    virtual int flock(int fd, int operation) = 0;
    virtual int linkat(int fromFolder, const char* from, int toFolder, const char* to,
                       int flags) = 0;
    virtual int renameat(int fromFolder, const char* from, int toFolder, const char* to) = 0;
    virtual int unlinkat(int folder, const char* path, int flags) = 0;
    virtual int mkdirat(int folder, const char* path, mode_t mode) = 0;
    // stat, or lstat with AT_SYMLINK_NOFOLLOW.
    virtual int fstatat(int folder, const char* path, struct stat* status, int flags) = 0;
    virtual int fstat(int fd, struct stat* status) = 0;
    virtual ssize_t readlinkat(int folder, const char* path, char* buffer, std::size_t size) = 0;
    // The names in a folder, "." and ".." left out; false when it cannot be listed.
    virtual bool list(int folder, std::vector<std::string>& names) = 0;
};

// The system's own calls.
class PosixFileSystem : public FileSystem {
public:
    int openat(int folder, const char* path, int flags, mode_t mode) override;
    int close(int fd) override;
    ssize_t read(int fd, void* buffer, std::size_t size) override;
    ssize_t write(int fd, const void* bytes, std::size_t size) override;
    int fsync(int fd) override;
    int fchmod(int fd, mode_t mode) override;
    int fchown(int fd, uid_t owner, gid_t group) override;
    int flock(int fd, int operation) override;
    int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) override;
    int renameat(int fromFolder, const char* from, int toFolder, const char* to) override;
    int unlinkat(int folder, const char* path, int flags) override;
    int mkdirat(int folder, const char* path, mode_t mode) override;
    int fstatat(int folder, const char* path, struct stat* status, int flags) override;
    int fstat(int fd, struct stat* status) override;
    ssize_t readlinkat(int folder, const char* path, char* buffer, std::size_t size) override;
    bool list(int folder, std::vector<std::string>& names) override;
};

// The system's, for a program to hand to what it makes.
FileSystem& systemFileSystem();

} // namespace quelvara
