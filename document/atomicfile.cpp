/*
 * Replaces a file's content in one step: it checks the path, follows a link to its target, fills a
 * temporary file and renames that over the target. On POSIX systems the order is open, mode,
 * write, sync and close, rename; a failure returns early and TempFile's destructor clears up. On
 * Windows a stream on a ".tmp" file takes its place, and failures after the open remove that file
 * by hand.
 */
#include "document/atomicfile.h"

#include "document/pathrules.h"

#include <cerrno>
#include <filesystem>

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

// Owns the descriptor and the name on disk. Until replace() succeeds, destruction deletes the
// file, so callers can return at any step.
class TempFile {
public:
    explicit TempFile(const fs::path& target) {
        fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
        // Same folder as the target, because a rename cannot cross file systems.
        // "/home/u/semana.log" gives "/home/u/.semana.log." plus six characters chosen by mkstemp.
        name = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
        fd = ::mkstemp(name.data());
    }
    ~TempFile() {
        if (fd >= 0) {
            ::close(fd);
        }
        if (!committed) {
            ::unlink(name.c_str());
        }
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool isOpen() const { return fd >= 0; }

    int writeAll(std::span<const std::uint8_t> bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            // write may take fewer bytes than offered: if 600 of 1000 are taken, the next round
            // offers the remaining 400.
            ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            // A signal came before any byte was written, so the same range is tried again.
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

    // Keeps the mode of a file being replaced (made writable for its owner, as the old program
    // cleared the read-only attribute); a new file gets the usual umask-based mode.
    void adoptMode(const fs::path& target) {
        struct stat old {};
        mode_t mode;
        if (::stat(target.c_str(), &old) == 0) {
            // The mask drops the file type and keeps the permission and special bits; 0444 becomes
            // 0644.
            mode = (old.st_mode & 07777) | S_IWUSR;
        } else {
            // The umask can only be read by setting it, so it is put back at once. A mask of 022
            // gives 0644.
            mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        ::fchmod(fd, mode);
    }

    int finish() {
        // The data has to be on disk before the rename, or a power cut could leave the target's
        // name on an incomplete file.
        if (::fsync(fd) != 0) {
            return errno;
        }
        int rc = ::close(fd);
        // Cleared even when close fails, so that the destructor does not close the same number
        // twice.
        fd = -1;
        return rc == 0 ? 0 : errno;
    }

    bool replace(const fs::path& target) {
        committed = ::rename(name.c_str(), target.c_str()) == 0;
        return committed;
    }

private:
    std::string name;
    int fd = -1;
    bool committed = false;
};

#endif

bool isReadOnlyFile(const fs::path& target) {
    std::error_code ec;
    const fs::file_status status = fs::status(target, ec);
    // A missing target, or one whose status cannot be read, does not count as read-only.
    if (ec || !fs::exists(status)) {
        return false;
    }
    constexpr auto anyWrite =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return (status.permissions() & anyWrite) == fs::perms::none;
}

} // namespace

FileError writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                              ReadOnlyTarget readOnly) {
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
    TempFile temp(target);
    if (!temp.isOpen()) {
        return openFailure();
    }
    temp.adoptMode(target);
    if (int err = temp.writeAll(bytes)) {
        return writeFailure(err);
    }
    if (int err = temp.finish()) {
        return writeFailure(err);
    }
    if (!temp.replace(target)) {
        return openFailure();
    }
    return {};
#else
    fs::path temp = target;
    temp += ".tmp";
    {
        // The inner block closes the stream before the rename, since Windows does not move a file
        // this stream still holds open.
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
    // A read-only target could block the rename. For a new file this only sets ec, which the
    // rename then overwrites.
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
