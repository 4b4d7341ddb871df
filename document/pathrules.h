#pragma once

#include "files/wildcard.h"

#include <string>
#include <string_view>

namespace quelvara {

class FileSystem;

inline constexpr std::size_t WorkNameMax = 255;

// A typed name as stored for the run: UTF-8, the file system's encoding, in any script; at most
// 255 characters (not bytes), cut between characters.
std::string cutWorkName(std::string name);

// `folder` (ending with "/") + the name as typed + ".log", the extension always appended, all in
// the file system's encoding. A name the file system finds too long in bytes opens nothing.
std::string workFilePath(std::string_view folder, std::string_view workName);

// True when a file or a folder of that name exists; false for a name with a wildcard.
bool workFileExists(FileSystem& system, const std::string& path);

} // namespace quelvara
