#include "files/atomicfile.h"

#include "files/temporaryfile.h"
#include "files/wildcard.h"

#include <cerrno>
#include <filesystem>
#include <optional>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <fstream>
#endif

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

#ifndef _WIN32

// Closes the folder's descriptor when the save ends.
class Folder {
public:
    explicit Folder(const fs::path& path) {
        fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 && errno == EACCES) {
            // A folder that may be written but not listed: no sync, but still a save.
            fd = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            syncable = false;
        }
    }
    ~Folder() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    int descriptor() const { return fd; }

    // Makes the rename itself last; some file systems cannot sync a folder and say EINVAL.
    int sync() const {
        if (!syncable || ::fsync(fd) == 0 || errno == EINVAL) {
            return 0;
        }
        return errno;
    }

private:
    int fd = -1;
    bool syncable = true;
};

// The mode of a file being replaced, made writable for its owner (as the old program cleared
// the read-only attribute). A new file keeps the umask-based mode it was created with: the
// umask is never changed to read it, since another thread may be creating a file meanwhile.
std::optional<mode_t> modeFor(const fs::path& target) {
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) {
        return (old.st_mode & 07777) | S_IWUSR;
    }
    return std::nullopt;
}

// Only a regular file, or nothing, is replaced: a device, FIFO, socket or folder of that name
// (or behind a link of that name) stays as it is.
bool mayReplace(const fs::path& target) {
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) {
        return S_ISREG(existing.st_mode);
    }
    return errno == ENOENT;
}

FileError replaceWith(const fs::path& target, std::span<const std::uint8_t> bytes,
                      TemporaryFile::Kind kind) {
    const fs::path parent = target.parent_path();
    const Folder folder(parent.empty() ? fs::path(".") : parent);
    if (folder.descriptor() < 0) {
        return openFailure();
    }
    TemporaryFile temp(folder.descriptor(), kind);
    if (temp.error()) {
        return openFailure();
    }
    if (const std::optional<mode_t> mode = modeFor(target)) {
        temp.setMode(*mode);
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
    return {};
}

#endif

bool isReadOnlyFile(const fs::path& target) {
    std::error_code ec;
    const fs::file_status status = fs::status(target, ec);
    if (ec || !fs::exists(status)) {
        return false;
    }
    constexpr auto anyWrite =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return (status.permissions() & anyWrite) == fs::perms::none;
}

} // namespace

FileError writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                              ReadOnlyTarget readOnly, TemporaryFile::Kind kind) {
    // A wildcard names no file where the formats come from: refused before the disk is touched.
    if (path.empty() || hasWildcard(path)) {
        return openFailure();
    }
    fs::path target = resolvedTarget(path);
    std::error_code ec;
    if (fs::is_directory(target, ec)) {
        return openFailure();
    }
    if (readOnly == ReadOnlyTarget::Refuse && isReadOnlyFile(target)) {
        return fileError(ErrPermissionDenied);
    }
#ifndef _WIN32
    if (!mayReplace(target)) {
        return openFailure();
    }
    return replaceWith(target, bytes, kind);
#else
    static_cast<void>(kind); // the temporary file below is always named
    fs::path temp = target;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            return openFailure();
        }
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temp, ec);
            return writeFailure(EIO);
        }
    }
    fs::permissions(target, fs::perms::owner_write, fs::perm_options::add, ec);
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        return openFailure();
    }
    return {};
#endif
}

} // namespace quelvara
