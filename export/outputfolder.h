#pragma once

#include "files/fileerror.h"
#include "files/filesystem.h"

#include <string>

namespace quelvara {

// The folder of a -d batch, made when it is missing; its parents are not made. A folder of that
// name already there is used as it is. `made` says whether this call made it.
FileError makeOutputFolder(FileSystem& files, const std::string& folder, bool& made);

// Removes the folder makeOutputFolder made, when nothing was put in it.
void removeEmptyFolder(FileSystem& files, const std::string& folder);

// The folder as a path of its own, without the "/" it is given with.
std::string folderPath(const std::string& folder);

} // namespace quelvara
