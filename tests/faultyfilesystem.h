#pragma once

// A file system that does what the system does, except at one chosen call: the Nth call of a
// kind fails with an errno, moves only part of the bytes, reports a file that is no longer
// regular, or ends the process as a kill would. Handed to what is tested; inject() arms it
// afresh, so a test can set things up through it first.

#include "files/filesystem.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace testsupport {

enum class Call {
    Open,
    OpenUnnamed,
    Read,
    Write,
    Fsync,
    Fchmod,
    Fchown,
    Link,
    Rename,
    Unlink,
    Fstat,
    Stat,
    Follow, // an O_PATH open of a file, which follows its links
    Count
};
// ShortThenError: part of the bytes, then the error on the next call of the kind. Every: the
// Nth call and all after it fail.
enum class Fault { Error, Every, Short, ShortThenError, NotRegular, Kill };

// nth starts at 1 and counts only calls of the chosen kind. A default injection matches no call,
// so the file system merely counts.
struct Injection {
    Call call = Call::Count; // none
    int nth = 1;
    Fault fault = Fault::Error;
    int error = 0;
};

class FaultyFileSystem : public quelvara::PosixFileSystem {
public:
    explicit FaultyFileSystem(Injection injection = {}) : injection(injection) {}

    void inject(Injection next) {
        const std::lock_guard lock(mutex);
        injection = next;
        errorNow = false;
        counts = {};
    }

    // Struck calls are included, since strikes counts before it decides.
    int calls(Call call) const {
        const std::lock_guard lock(mutex);
        return counts[std::size_t(call)];
    }

    int openat(int folder, const char* path, int flags, mode_t mode) override {
#ifdef O_TMPFILE
        Call call = (flags & O_TMPFILE) == O_TMPFILE ? Call::OpenUnnamed : Call::Open;
#else
        Call call = Call::Open;
#endif
        if ((flags & O_PATH) && !(flags & O_DIRECTORY))
            call = Call::Follow;
        if (strikes(call))
            return failed();
        return PosixFileSystem::openat(folder, path, flags, mode);
    }
    ssize_t read(int fd, void* buffer, std::size_t size) override {
        if (strikes(Call::Read))
            return partly() ? PosixFileSystem::read(fd, buffer, half(size)) : failed();
        return PosixFileSystem::read(fd, buffer, size);
    }
    ssize_t write(int fd, const void* bytes, std::size_t size) override {
        if (strikes(Call::Write))
            return partly() ? PosixFileSystem::write(fd, bytes, half(size)) : failed();
        return PosixFileSystem::write(fd, bytes, size);
    }
    int fsync(int fd) override {
        return strikes(Call::Fsync) ? failed() : PosixFileSystem::fsync(fd);
    }
    int fchmod(int fd, mode_t mode) override {
        return strikes(Call::Fchmod) ? failed() : PosixFileSystem::fchmod(fd, mode);
    }
    int fchown(int fd, uid_t owner, gid_t group) override {
        return strikes(Call::Fchown) ? failed() : PosixFileSystem::fchown(fd, owner, group);
    }
    int unlinkat(int folder, const char* path, int flags) override {
        return strikes(Call::Unlink) ? failed() : PosixFileSystem::unlinkat(folder, path, flags);
    }
    int fstatat(int folder, const char* path, struct stat* status, int flags) override {
        return strikes(Call::Stat) ? failed()
                                   : PosixFileSystem::fstatat(folder, path, status, flags);
    }
    int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) override {
        return strikes(Call::Link) ? failed()
                                   : PosixFileSystem::linkat(fromFolder, from, toFolder, to, flags);
    }
    int renameat(int fromFolder, const char* from, int toFolder, const char* to) override {
        return strikes(Call::Rename) ? failed()
                                     : PosixFileSystem::renameat(fromFolder, from, toFolder, to);
    }
    int fstat(int fd, struct stat* status) override {
        const bool strike = strikes(Call::Fstat);
        const int result = PosixFileSystem::fstat(fd, status);
        if (strike && injection.fault == Fault::NotRegular && result == 0) {
            status->st_mode = (status->st_mode & ~S_IFMT) | S_IFCHR; // replaced by a device
            return result;
        }
        return strike ? failed() : result;
    }

private:
    bool strikes(Call call) {
        const std::lock_guard lock(mutex);
        const int count = ++counts[std::size_t(call)];
        if (call != injection.call)
            return false;
        if (injection.fault == Fault::Every)
            return count >= injection.nth;
        if (injection.fault == Fault::ShortThenError && count == injection.nth + 1) {
            errorNow = true;
            return true;
        }
        if (count != injection.nth)
            return false;
        if (injection.fault == Fault::Kill)
            ::_exit(9);
        return true;
    }
    bool partly() {
        const std::lock_guard lock(mutex);
        const bool part = injection.fault == Fault::Short ||
                          (injection.fault == Fault::ShortThenError && !errorNow);
        return part;
    }
    int failed() const {
        const std::lock_guard lock(mutex);
        errno = injection.error;
        return -1;
    }
    static std::size_t half(std::size_t size) {
        return size > 1 ? size / 2 : size;
    }

    Injection injection;
    mutable std::mutex mutex;
    bool errorNow = false;
    std::array<int, std::size_t(Call::Count)> counts{};
};

} // namespace testsupport
