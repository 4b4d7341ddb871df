/*
 * Cuts typed names to length, builds work file paths from them and tests whether such a path is
 * taken.
 */
#include "document/pathrules.h"

#include "files/filesystem.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace quelvara {

namespace {

// Every byte of UTF-8 but the continuation bytes starts a character.
bool startsCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

} // namespace

std::string cutWorkName(std::string name) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // The character past the limit is found at its first byte, and resizing to that index
        // drops it whole: with 300 two-byte characters the cut is at i = 510.
        if (startsCharacter(name[i]) && ++characters > WorkNameMax) {
            name.resize(i);
            break;
        }
    }
    return name;
}

std::string workFilePath(std::string_view folder, std::string_view workName) {
    std::string path(folder);
    path.append(workName).append(".log");
    return path;
}

bool workFileExists(FileSystem& system, const std::string& path) {
    if (path.empty() || hasWildcard(path)) {
        return false;
    }
    struct stat status {};
    return system.fstatat(AT_FDCWD, path.c_str(), &status, 0) == 0;
}

} // namespace quelvara
