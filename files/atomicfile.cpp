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

constexpr int LinksMax = 40; // as the kernel's own limit

// A link is replaced through to the file it names, not by a plain file. Looked up through the
// seam, one link at a time; a link that cannot be read is left for the open to refuse.
fs::path resolvedTarget(FileSystem& system, const std::string& path) {
    fs::path target(path);
    for (int hop = 0; hop < LinksMax; ++hop) {
        struct stat status {};
        if (system.fstatat(AT_FDCWD, target.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISLNK(status.st_mode)) {
            break;
        }
        char buffer[PATH_MAX];
        const ssize_t size = system.readlinkat(AT_FDCWD, target.c_str(), buffer, sizeof buffer);
        if (size <= 0 || std::size_t(size) >= sizeof buffer) {
            break;
        }
        const fs::path next(std::string(buffer, std::size_t(size)));
        target = next.is_absolute() ? next : target.parent_path() / next;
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

// What is at the target's name now; nothing when there is no file of that name.
struct Existing {
    int refused = 0; // why it is not to be replaced: not a regular file, or not to be looked at
    std::optional<struct stat> file;
};

Existing lookAt(FileSystem& system, const fs::path& target) {
    struct stat status {};
    if (system.fstatat(AT_FDCWD, target.c_str(), &status, 0) != 0) {
        return {errno == ENOENT ? 0 : errno, std::nullopt};
    }
    if (S_ISDIR(status.st_mode)) {
        return {EISDIR, status};
    }
    return {S_ISREG(status.st_mode) ? 0 : ErrnoNotRegular, status};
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

FileError replaceWith(FileSystem& system, const fs::path& target, const Existing& existing,
                      std::span<const std::uint8_t> bytes, TemporaryFile::Kind kind) {
    const fs::path parent = target.parent_path();
    const Folder folder(system, parent.empty() ? fs::path(".") : parent);
    if (folder.descriptor() < 0) {
        return failedAt(FileStep::Folder, folder.error());
    }
    TemporaryFile temp(system, folder.descriptor(), kind);
    if (temp.error()) {
        return failedAt(FileStep::Open, temp.error());
    }
    if (existing.file) {
        if (const FileError kept = keepOwnerAndMode(temp, *existing.file); !kept.ok()) {
            return kept;
        }
    }
    if (int err = temp.writeAll(bytes)) {
        return failedAt(FileStep::Write, err);
    }
    if (int err = temp.sync()) {
        return failedAt(FileStep::Sync, err);
    }
    if (const FileError replaced = temp.replace(target.filename().string()); !replaced.ok()) {
        return replaced;
    }
    if (int err = folder.sync()) {
        return failedAt(FileStep::Sync, err);
    }
    folder.removeAbandonedTemporaries();
    return {};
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
    const fs::path target = resolvedTarget(system, path);
    const Existing existing = lookAt(system, target);
    if (existing.refused == EISDIR) {
        return failedAt(FileStep::Open, EISDIR);
    }
    if (readOnly == ReadOnlyTarget::Refuse && existing.file && isReadOnly(*existing.file)) {
        return failedAt(FileStep::Write, ErrnoReadOnlyFile);
    }
    if (existing.refused) {
        return failedAt(FileStep::Open, existing.refused);
    }
    return replaceWith(system, target, existing, bytes, kind);
}

} // namespace quelvara
