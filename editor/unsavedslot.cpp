#include "editor/unsavedslot.h"

#include "document/pathrules.h"
#include "files/filesystem.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace quelvara {

namespace {

constexpr const char* FirstSlotName = "Sin grabar";
constexpr const char* EarlierSuffix = " anterior";
constexpr int SlotsMax = 99;
constexpr int EarlierNamesMax = 99;

std::string slotName(int number) {
    std::string name = FirstSlotName;
    return number == 1 ? name : name + " " + std::to_string(number);
}

bool isFile(FileSystem& files, const std::string& path) {
    struct stat status {};
    return files.fstatat(AT_FDCWD, path.c_str(), &status, 0) == 0 && S_ISREG(status.st_mode);
}

// Anything of that name, a link to nothing included.
bool nameIsFree(FileSystem& files, const std::string& path) {
    struct stat status {};
    return files.fstatat(AT_FDCWD, path.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 &&
           errno == ENOENT;
}

} // namespace

UnsavedSlot::UnsavedSlot(FileSystem& files, std::string folder)
    : files(files), folder(std::move(folder)) {}

UnsavedSlot::~UnsavedSlot() {
    if (lockFd >= 0) {
        files.close(lockFd);
    }
}

bool UnsavedSlot::take() {
    for (int candidate = 1; candidate <= SlotsMax && !held(); ++candidate) {
        if (tryLock(candidate) == Attempt::Refused) {
            return false; // the folder itself refuses: no slot can be had
        }
    }
    if (!held()) {
        failure = EBUSY;
    }
    return held();
}

// The lock file stays after the run: removing it could free a slot another editor is just
// locking through the old file. Whatever stands in a lock file's place is left as it is.
UnsavedSlot::Attempt UnsavedSlot::tryLock(int candidate) {
    FileSystem& system = files;
    const std::string lockPath = folder + "." + slotName(candidate) + ".lock";
    struct stat status {};
    const int fd = system.openat(AT_FDCWD, lockPath.c_str(),
                                 O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        failure = errno;
        // A name that is there but cannot be opened is in the way; one that cannot be made
        // means the folder refuses.
        return system.fstatat(AT_FDCWD, lockPath.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0
                   ? Attempt::InTheWay
                   : Attempt::Refused;
    }
    if (system.fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        system.close(fd);
        return Attempt::InTheWay;
    }
    if (system.flock(fd, LOCK_EX | LOCK_NB) != 0) {
        failure = errno;
        system.close(fd);
        return failure == EWOULDBLOCK ? Attempt::InTheWay : Attempt::Refused;
    }
    number = candidate;
    lockFd = fd;
    return Attempt::Locked;
}

std::string UnsavedSlot::workName() const {
    return slotName(number);
}

std::string UnsavedSlot::earlierWorkName() const {
    return workName() + EarlierSuffix;
}

std::string UnsavedSlot::copyPath() const {
    return workFilePath(folder, workName());
}

bool UnsavedSlot::keepEarlierCopy() {
    const std::string copy = copyPath();
    if (!isFile(files, copy)) {
        return true;
    }
    if (moveTo(copy, workFilePath(folder, earlierWorkName()))) {
        return true;
    }
    for (int other = 2; other <= EarlierNamesMax; ++other) {
        const std::string free =
            workFilePath(folder, earlierWorkName() + " " + std::to_string(other));
        if (nameIsFree(files, free)) {
            return moveTo(copy, free);
        }
    }
    return false;
}

bool UnsavedSlot::moveTo(const std::string& from, const std::string& to) {
    return files.renameat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str()) == 0;
}

} // namespace quelvara
