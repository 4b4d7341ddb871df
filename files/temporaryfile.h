#pragma once

#include "files/fileerror.h"

#include <cstdint>
#include <span>
#include <string>
#include <sys/types.h>

namespace quelvara {

class FileSystem;

// A file written in a folder and given its final name only once it is whole. Unnamed, the
// file system holds it without a name until replace(), so a killed writer leaves nothing;
// where the file system cannot hold an unnamed file it falls back to a short hidden name,
// removed again unless replace() succeeded. The writer holds a lock on the file from its
// creation until it is closed, so a name it leaves after a kill can be told from a live one.
class TemporaryFile {
public:
    enum class Kind { Unnamed, Named };

    // `folder` is an open descriptor of the folder the file will be named in.
    TemporaryFile(FileSystem& system, int folder, Kind kind);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // The errno of creating it, 0 when it is open.
    int error() const { return openError; }

    // Each returns 0 or an errno.
    int setOwner(uid_t owner, gid_t group);
    int setMode(mode_t mode);
    int writeAll(std::span<const std::uint8_t> bytes);
    int sync();
    // Gives the file `name` in the folder, replacing whatever file had that name; the error
    // names the step, the link or the rename.
    FileError replace(const std::string& name);
    // Links the file under its temporary name without replacing anything (tests of leftovers).
    int linkTemporaryName();

    // Removes the temporary files in `folder` that writers killed on the way left: only names
    // of ours, older than a minute, whose lock can be taken and that still name the file locked.
    static void removeAbandoned(FileSystem& system, int folder);

private:
    int openUnnamed();
    int createNamed();
    int lock();

    FileSystem& system;
    int folder;
    int fd = -1;
    int openError = 0;
    std::string name; // while it has a temporary name
};

} // namespace quelvara
