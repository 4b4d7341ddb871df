#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <sys/types.h>

namespace quelvara {

// A file written in a folder and given its final name only once it is whole. Unnamed, the
// file system holds it without a name until replace(), so a killed writer leaves nothing;
// where the file system cannot hold an unnamed file it falls back to a short hidden name,
// removed again unless replace() succeeded.
class TemporaryFile {
public:
    enum class Kind { Unnamed, Named };

    // `folder` is an open descriptor of the folder the file will be named in.
    TemporaryFile(int folder, Kind kind);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // The errno of creating it, 0 when it is open.
    int error() const { return openError; }
    Kind kind() const { return made; }

    // Each returns 0 or an errno.
    int setMode(mode_t mode);
    int writeAll(std::span<const std::uint8_t> bytes);
    int sync();
    // Gives the file `name` in the folder, replacing whatever file had that name.
    int replace(const std::string& name);

private:
    int createNamed();
    int linkName();

    int folder;
    Kind made;
    int fd = -1;
    int openError = 0;
    std::string name; // while it has a temporary name
};

} // namespace quelvara
