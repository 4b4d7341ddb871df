#pragma once

#include "files/wildcard.h"

#include <string>
#include <string_view>

namespace quelvara {

class FileSystem;

inline constexpr std::size_t WorkNameMax = 255;

// A typed name as stored for the run: Windows-1252, at most 255 characters.
std::string cutWorkName(std::string name);

// Windows-1252 text in the file system's encoding (UTF-8).
std::string fileSystemName(std::string_view windows1252);

// `folder` (file system encoding, ending with "/") + the name as typed + ".log", the extension
// always appended. Returned in the file system's encoding.
std::string workFilePath(std::string_view folder, std::string_view workName);

// True when a file or a folder of that name exists; false for a name with a wildcard.
bool workFileExists(FileSystem& system, const std::string& path);

} // namespace quelvara
