/*
 * Prepares a batch of output files and then puts them in place together. stage() follows a link,
 * checks the target, and writes and syncs a temporary file in the target's folder; commit() locks
 * the folders, names the temporary files, moves them onto their targets, syncs the folders and
 * unlocks. Outputs refer to folders by index, and the folder descriptors stay open until the
 * destructor because the temporary files work through them.
 */
#include "export/stagedoutputs.h"

#include "files/filesystem.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quelvara {

namespace {

void splitPath(const std::string& path, std::string& folder, std::string& name) {
    const std::size_t slash = path.rfind('/');
    // "a.pdf" gives "." and "a.pdf", "/a.pdf" gives "/" and "a.pdf", and "x/a.pdf" gives "x" and
    // "a.pdf".
    folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// Where a link leads, opened by the kernel so that its rules for links in shared folders hold.
bool followLink(FileSystem& files, const std::string& path, std::string& target,
                struct stat& opened) {
    // O_PATH reaches the file without opening its contents, and a link that leads nowhere fails
    // here.
    const int fd = files.openat(AT_FDCWD, path.c_str(), O_PATH | O_CLOEXEC, 0);
    if (fd < 0)
        return false;
    char real[PATH_MAX];
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = files.readlinkat(AT_FDCWD, self.c_str(), real, sizeof real);
    const bool looked = files.fstat(fd, &opened) == 0;
    files.close(fd);
    // readlinkat() cuts a long path without an error, so a full buffer counts as a failure.
    if (!looked || length <= 0 || std::size_t(length) >= sizeof real)
        return false;
    target.assign(real, std::size_t(length));
    return true;
}

bool isReadOnly(const struct stat& file) {
    // Looks at the mode bits, not at what this process may do: 0444 is read-only, 0464 is not.
    return (file.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Each output holds a descriptor until the renames; a large batch needs more than the default.
void allowManyFiles() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        // Raises the limit for the whole process; if that fails, the batch goes on under the old
        // one.
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

} // namespace

StagedOutputs::StagedOutputs(FileSystem& files, ReadOnlyTarget readOnly)
    : files(files), readOnly(readOnly) {
    allowManyFiles();
}

StagedOutputs::~StagedOutputs() {
    outputs.clear(); // the temporary files go before their folders' descriptors
    for (const Folder& folder : folders)
        if (folder.fd >= 0)
            files.close(folder.fd);
}

std::size_t StagedOutputs::folderNamed(const std::string& path) {
    for (std::size_t i = 0; i < folders.size(); ++i)
        if (folders[i].path == path)
            return i;
    Folder folder;
    folder.path = path;
    folder.fd = files.openat(AT_FDCWD, path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (folder.fd < 0 && errno == EACCES) {
        // Written but not listed: no lock and no sync, as a single save does without them.
        folder.fd = files.openat(AT_FDCWD, path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC, 0);
        folder.listable = false;
    }
    // A folder that failed to open is kept too, so later outputs into it get the same error
    // without another try.
    folder.error = folder.fd < 0 ? errno : 0;
    folders.push_back(folder);
    return folders.size() - 1;
}

FileError StagedOutputs::stage(const std::string& path, std::span<const std::uint8_t> bytes) {
    Output output;
    output.path = path;
    std::string target = path;
    struct stat status {};
    if (files.fstatat(AT_FDCWD, path.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(status.st_mode)) {
        if (!followLink(files, path, target, status))
            return failedAt(FileStep::Open, errno);
        output.followed = true;
        // followLink() has filled status with the file the link leads to, which is what place()
        // compares at commit.
        output.device = status.st_dev;
        output.inode = status.st_ino;
    }
    std::optional<struct stat> existing;
    if (files.fstatat(AT_FDCWD, target.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0)
        existing = status;
    else if (errno != ENOENT)
        return failedAt(FileStep::Open, errno);
    if (existing && !S_ISREG(existing->st_mode))
        return failedAt(FileStep::Open, S_ISDIR(existing->st_mode) ? EISDIR : ErrnoNotRegular);
    if (readOnly == ReadOnlyTarget::Refuse && existing && isReadOnly(*existing))
        return failedAt(FileStep::Write, ErrnoReadOnlyFile);
    std::string folderPath;
    // Split from target and not from path, so the temporary file of a followed link lies beside
    // the link's target, where it will be renamed.
    splitPath(target, folderPath, output.name);
    output.folder = folderNamed(folderPath);
    if (folders[output.folder].fd < 0)
        return failedAt(FileStep::Folder, folders[output.folder].error);
    output.file = std::make_unique<TemporaryFile>(files, folders[output.folder].fd,
                                                  TemporaryFile::Kind::Unnamed);
    if (output.file->error())
        return failedAt(FileStep::Open, output.file->error());
    if (existing) {
        // Ordinary users cannot give a file away; then the group alone is tried, with -1 leaving
        // the owner as it is.
        if (output.file->setOwner(existing->st_uid, existing->st_gid) != 0)
            output.file->setOwner(uid_t(-1), existing->st_gid);
        // Set after the owner, because changing that can clear the set-user-ID and set-group-ID
        // bits. The owner's write bit is added, so 0444 becomes 0644.
        output.file->setMode((existing->st_mode & 07777) | S_IWUSR);
    }
    if (int error = output.file->writeAll(bytes))
        return failedAt(FileStep::Write, error);
    // Synced before any rename, so a crash cannot leave the target's name on contents that never
    // reached the disk.
    if (int error = output.file->sync())
        return failedAt(FileStep::Sync, error);
    outputs.push_back(std::move(output));
    return {};
}

// Sorted by path, so two batches into the same folders take their locks in one order.
void StagedOutputs::lockFolders(int operation) {
    // Pointers are sorted and not folders itself, since each Output holds an index into it.
    std::vector<const Folder*> sorted;
    for (const Folder& folder : folders)
        sorted.push_back(&folder);
    std::sort(sorted.begin(), sorted.end(),
              [](const Folder* a, const Folder* b) { return a->path < b->path; });
    for (const Folder* folder : sorted)
        if (folder->listable)
            while (files.flock(folder->fd, operation) != 0 && errno == EINTR) {
            }
}

// A link's target that changed since it was opened is not replaced behind the user's back.
FileError StagedOutputs::place(Output& output) {
    const int folder = folders[output.folder].fd;
    struct stat now {};
    if (output.followed &&
        (files.fstatat(folder, output.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
         now.st_dev != output.device || now.st_ino != output.inode))
        return failedAt(FileStep::Open, ENOENT);
    return output.file->replace(output.name);
}

FileError StagedOutputs::commit(std::string& failed, std::vector<std::string>& replaced) {
    // No return may come between this and the unlock at the end; a failure is carried in error
    // instead.
    lockFolders(LOCK_EX);
    FileError error;
    // Every file gets a name first, so a full folder is found before anything is replaced.
    for (Output& output : outputs)
        if (int linked = output.file->linkTemporaryName()) {
            error = failedAt(FileStep::Link, linked);
            failed = output.path;
            break;
        }
    for (Output& output : outputs) {
        // If naming failed, this stops at the first output and replaced gains nothing. A failed
        // rename leaves the outputs before it in place.
        if (!error.ok())
            break;
        if (error = place(output); error.ok())
            replaced.push_back(output.path);
        else
            failed = output.path;
    }
    // The renames are sure to last through a crash only once the folder is synced. EINVAL is what
    // a file system without folder sync gives, and is let pass. By now the outputs are all in
    // replaced, and failed names a folder.
    for (const Folder& folder : folders)
        if (error.ok() && folder.listable && files.fsync(folder.fd) != 0 && errno != EINVAL) {
            error = failedAt(FileStep::Sync, errno);
            failed = folder.path;
        }
    // What killed batches and saves left there, as a save into the folder removes it.
    if (error.ok())
        for (const Folder& folder : folders)
            if (folder.listable)
                TemporaryFile::removeAbandoned(files, folder.fd);
    lockFolders(LOCK_UN);
    return error;
}

} // namespace quelvara
