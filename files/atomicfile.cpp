#include "files/atomicfile.h"

#include "files/filesystem.h"
#include "files/temporaryfile.h"
#include "files/wildcard.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

namespace quelvara {

namespace fs = std::filesystem;

namespace {

// A link is replaced through to the file it names, not by a plain file.
fs::path resolvedTarget(const std::string& path) {
    std::error_code ec;
    fs::path target(path);
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec) {
            return resolved;
        }
    }
    return target;
}

// Closes the folder's descriptor when the save ends.
class Folder {
public:
    explicit Folder(const fs::path& path) {
        FileSystem& system = fileSystem();
        fd = system.openat(AT_FDCWD, path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
        if (fd < 0 && errno == EACCES) {
            // A folder that may be written but not listed: no sync, but still a save.
            fd = system.openat(AT_FDCWD, path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC, 0);
            listable = false;
        }
    }
    ~Folder() {
        if (fd >= 0) {
            fileSystem().close(fd);
        }
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    int descriptor() const { return fd; }

    // Makes the rename itself last; some file systems cannot sync a folder and say EINVAL.
    int sync() const {
        if (!listable || fileSystem().fsync(fd) == 0 || errno == EINVAL) {
            return 0;
        }
        return errno;
    }

    void removeAbandonedTemporaries() const {
        if (listable) {
            TemporaryFile::removeAbandoned(fd);
        }
    }

private:
    int fd = -1;
    bool listable = true;
};

// What is at the target's name now; nothing when there is no file of that name.
struct Existing {
    bool refused = false; // not a regular file, or it cannot be looked at
    std::optional<struct stat> file;
};

Existing lookAt(const fs::path& target) {
    struct stat status {};
    if (fileSystem().fstatat(AT_FDCWD, target.c_str(), &status, 0) != 0) {
        return {errno != ENOENT, std::nullopt};
    }
    return {!S_ISREG(status.st_mode), status};
}

bool isReadOnly(const struct stat& file) {
    return (file.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// The replaced file's owner and group where the user may give them (the group alone when only
// that is allowed), then its mode made writable for the owner, so a read-only work file can be
// saved again. A new file keeps the umask-based mode it was created with: the umask is never
// changed to read it, since another thread may be creating a file meanwhile. The mode comes
// after the owner, whose change may clear the set-group bit.
void keepOwnerAndMode(TemporaryFile& temp, const struct stat& old) {
    if (temp.setOwner(old.st_uid, old.st_gid) != 0) {
        temp.setOwner(static_cast<uid_t>(-1), old.st_gid);
    }
    temp.setMode((old.st_mode & 07777) | S_IWUSR);
}

FileError replaceWith(const fs::path& target, const Existing& existing,
                      std::span<const std::uint8_t> bytes, TemporaryFile::Kind kind) {
    const fs::path parent = target.parent_path();
    const Folder folder(parent.empty() ? fs::path(".") : parent);
    if (folder.descriptor() < 0) {
        return openFailure();
    }
    TemporaryFile temp(folder.descriptor(), kind);
    if (temp.error()) {
        return openFailure();
    }
    if (existing.file) {
        keepOwnerAndMode(temp, *existing.file);
    }
    if (int err = temp.writeAll(bytes)) {
        return writeFailure(err);
    }
    if (int err = temp.sync()) {
        return writeFailure(err);
    }
    if (temp.replace(target.filename().string())) {
        return openFailure();
    }
    if (int err = folder.sync()) {
        return writeFailure(err);
    }
    folder.removeAbandonedTemporaries();
    return {};
}

} // namespace

FileError writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                              ReadOnlyTarget readOnly, TemporaryFile::Kind kind) {
    // A wildcard names no file in the work file format: refused before the disk is touched.
    if (path.empty() || hasWildcard(path)) {
        return openFailure();
    }
    const fs::path target = resolvedTarget(path);
    const Existing existing = lookAt(target);
    if (existing.file && S_ISDIR(existing.file->st_mode)) {
        return openFailure();
    }
    if (readOnly == ReadOnlyTarget::Refuse && existing.file && isReadOnly(*existing.file)) {
        return fileError(ErrPermissionDenied);
    }
    if (existing.refused) {
        return openFailure();
    }
    return replaceWith(target, existing, bytes, kind);
}

} // namespace quelvara
