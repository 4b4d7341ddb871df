#include "document/pathrules.h"

#include "document/windows1252.h"
#include "files/filesystem.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace quelvara {

std::string cutWorkName(std::string name) {
    if (name.size() > WorkNameMax) {
        name.resize(WorkNameMax);
    }
    return name;
}

// Windows-1252 decodes to the basic plane only, so every unit is one character.
std::string fileSystemName(std::string_view windows1252) {
    std::string utf8;
    utf8.reserve(windows1252.size() * 2);
    for (const char16_t c : decodeWindows1252(windows1252)) {
        if (c < 0x80) {
            utf8.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            utf8.push_back(static_cast<char>(0xC0 | (c >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            utf8.push_back(static_cast<char>(0xE0 | (c >> 12)));
            utf8.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return utf8;
}

std::string workFilePath(std::string_view folder, std::string_view workName) {
    std::string path(folder);
    path.append(fileSystemName(workName)).append(".log");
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
