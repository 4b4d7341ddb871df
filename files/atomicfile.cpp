#include "files/atomicfile.h"

#include "files/filesystem.h"
#include "files/temporaryfile.h"
#include "files/wildcard.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

namespace quelvara {

namespace fs = std::filesystem;

namespace {

// The file a save replaces, found as the kernel finds it: open follows the links, so the
// system's rules on following them (fs.protected_symlinks) hold for the save as for any program.
struct Target {
    fs::path folder;
    std::string name;
    int refused = 0; // errno of the open that found it
    std::optional<struct stat> file;
    bool created = false; // made, empty, at the end of a link that named nothing
};

// Where the opened file is named: its own path, as the kernel reads it back.
fs::path openedPath(FileSystem& system, int fd, const std::string& given) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    char buffer[PATH_MAX];
    const ssize_t size = system.readlinkat(AT_FDCWD, self.c_str(), buffer, sizeof buffer);
    if (size <= 0 || std::size_t(size) >= sizeof buffer || buffer[0] != '/') {
        // No /proc: the name as given, which the check before the rename holds to the file.
        return fs::path(given);
    }
    return fs::path(std::string(buffer, std::size_t(size)));
}

Target placed(const fs::path& path) {
    const fs::path parent = path.parent_path();
    return {parent.empty() ? fs::path(".") : parent, path.filename().string(), 0, std::nullopt,
            false};
}

bool isLink(FileSystem& system, const std::string& path) {
    struct stat own {};
    return system.fstatat(AT_FDCWD, path.c_str(), &own, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISLNK(own.st_mode);
}

Target findTarget(FileSystem& system, const std::string& path) {
    bool created = false;
    int fd = system.openat(AT_FDCWD, path.c_str(), O_PATH | O_CLOEXEC, 0);
    if (fd < 0 && errno == ENOENT) {
        if (!isLink(system, path)) {
            return placed(fs::path(path)); // a new file
        }
        // A link to nothing gets its target made by the kernel, as any program writing
        // through it would.
        fd = system.openat(AT_FDCWD, path.c_str(),
                           O_WRONLY | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
        created = fd >= 0;
    }
    if (fd < 0) {
        Target refused;
        refused.refused = errno;
        return refused;
    }
    struct stat status {};
    const int statError = system.fstat(fd, &status) == 0 ? 0 : errno;
    Target target = placed(openedPath(system, fd, path));
    system.close(fd);
    target.refused = statError;
    target.created = created;
    if (!statError) {
        target.file = status;
    }
    return target;
}

// Closes the folder's descriptor when the save ends.
class Folder {
public:
    Folder(FileSystem& system, const fs::path& path) : system(system) {
        fd = system.openat(AT_FDCWD, path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
        if (fd < 0 && errno == EACCES) {
            // A folder that may be written but not listed: no sync, but still a save.
            fd = system.openat(AT_FDCWD, path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC, 0);
            listable = false;
        }
        openError = fd < 0 ? errno : 0;
    }
    ~Folder() {
        if (fd >= 0) {
            system.close(fd);
        }
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    int descriptor() const { return fd; }
    int error() const { return openError; }

    // Makes the rename itself last; some file systems cannot sync a folder and say EINVAL.
    int sync() const {
        if (!listable || system.fsync(fd) == 0 || errno == EINVAL) {
            return 0;
        }
        return errno;
    }

    void removeAbandonedTemporaries() const {
        if (listable) {
            TemporaryFile::removeAbandoned(system, fd);
        }
    }

private:
    FileSystem& system;
    int fd = -1;
    int openError = 0;
    bool listable = true;
};

// Why the file found is not to be replaced: a folder, or not a regular file; 0 when it may be.
int refusal(const Target& target) {
    if (target.refused || !target.file) {
        return target.refused;
    }
    if (S_ISDIR(target.file->st_mode)) {
        return EISDIR;
    }
    return S_ISREG(target.file->st_mode) ? 0 : ErrnoNotRegular;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The opened folder holds the opened file under that name, so the rename, made in that folder,
// replaces that file and no other that took its place or its folder's since the open. Checked
// once the folder is held, not at the rename: by then another save may rightly have replaced it.
bool stillNamed(FileSystem& system, int folder, const Target& target) {
    struct stat now {};
    return system.fstatat(folder, target.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
           sameFile(now, *target.file);
}

// The medium or the folder is full: what stale temporary files may be the cause of.
bool isFull(const FileError& error) {
    return error.osError == ENOSPC
#ifdef EDQUOT
           || error.osError == EDQUOT
#endif
        ;
}

bool isReadOnly(const struct stat& file) {
    return (file.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// The replaced file's owner and group where the user may give them (the group alone when only
// that is allowed, the user's own group when not even that), then its mode made writable for
// the owner, so a read-only work file can be saved again. A new file keeps the umask-based mode
// it was created with: the umask is never changed to read it, since another thread may be
// creating a file meanwhile. The mode comes after the owner, whose change may clear the
// set-group bit.
FileError keepOwnerAndMode(TemporaryFile& temp, const struct stat& old) {
    if (temp.setOwner(old.st_uid, old.st_gid) != 0) {
        const int error = temp.setOwner(static_cast<uid_t>(-1), old.st_gid);
        if (error != 0 && error != EPERM) {
            return failedAt(FileStep::Write, error);
        }
    }
    if (const int error = temp.setMode((old.st_mode & 07777) | S_IWUSR)) {
        return failedAt(FileStep::Write, error);
    }
    return {};
}

FileError writeInto(FileSystem& system, const Folder& folder, const Target& target,
                    std::span<const std::uint8_t> bytes, TemporaryFile::Kind kind) {
    TemporaryFile temp(system, folder.descriptor(), kind);
    if (temp.error()) {
        return failedAt(FileStep::Open, temp.error());
    }
    if (target.file) {
        if (const FileError kept = keepOwnerAndMode(temp, *target.file); !kept.ok()) {
            return kept;
        }
    }
    if (int err = temp.writeAll(bytes)) {
        return failedAt(FileStep::Write, err);
    }
    if (int err = temp.sync()) {
        return failedAt(FileStep::Sync, err);
    }
    if (const FileError replaced = temp.replace(target.name); !replaced.ok()) {
        return replaced;
    }
    if (int err = folder.sync()) {
        return failedAt(FileStep::Sync, err);
    }
    return {};
}

// Leftovers of killed saves are removed first, as they may be what fills the medium; a save
// that still finds it full cleans again, once its own file is gone, and tries once more.
FileError replaceWith(FileSystem& system, const Target& target, std::span<const std::uint8_t> bytes,
                      TemporaryFile::Kind kind) {
    const Folder folder(system, target.folder);
    if (folder.descriptor() < 0) {
        return failedAt(FileStep::Folder, folder.error());
    }
    if (target.file && !stillNamed(system, folder.descriptor(), target)) {
        return failedAt(FileStep::Open, ErrnoTargetMoved);
    }
    folder.removeAbandonedTemporaries();
    FileError result = writeInto(system, folder, target, bytes, kind);
    if (isFull(result)) {
        folder.removeAbandonedTemporaries();
        result = writeInto(system, folder, target, bytes, kind);
    }
    return result;
}

// What a failed save made at the end of a link goes again, while it is still empty and ours.
void removeCreated(FileSystem& system, const Target& target) {
    const Folder folder(system, target.folder);
    struct stat now {};
    if (folder.descriptor() >= 0 &&
        system.fstatat(folder.descriptor(), target.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
        sameFile(now, *target.file) && now.st_size == 0) {
        system.unlinkat(folder.descriptor(), target.name.c_str(), 0);
    }
}

} // namespace

FileError writeFileAtomically(FileSystem& system, const std::string& path,
                              std::span<const std::uint8_t> bytes, ReadOnlyTarget readOnly,
                              TemporaryFile::Kind kind) {
    // A wildcard names no file in the work file format: refused before the disk is touched.
    if (path.empty()) {
        return failedAt(FileStep::Open, ENOENT);
    }
    if (hasWildcard(path)) {
        return failedAt(FileStep::Open, ErrnoWildcard);
    }
    const Target target = findTarget(system, path);
    const int refused = refusal(target);
    if (refused == EISDIR) {
        return failedAt(FileStep::Open, EISDIR);
    }
    if (readOnly == ReadOnlyTarget::Refuse && target.file && isReadOnly(*target.file)) {
        return failedAt(FileStep::Write, ErrnoReadOnlyFile);
    }
    if (refused) {
        return failedAt(FileStep::Open, refused);
    }
    const FileError result = replaceWith(system, target, bytes, kind);
    if (!result.ok() && target.created) {
        removeCreated(system, target);
    }
    return result;
}

} // namespace quelvara
