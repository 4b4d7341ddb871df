#include "export/outputfolder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace quelvara {

std::string folderPath(const std::string& folder) {
    const std::size_t last = folder.find_last_not_of('/');
    return last == std::string::npos ? folder.substr(0, 1) : folder.substr(0, last + 1);
}

FileError makeOutputFolder(FileSystem& files, const std::string& folder, bool& made) {
    made = false;
    if (folder.empty()) {
        return {};
    }
    if (files.mkdirat(AT_FDCWD, folderPath(folder).c_str(), 0777) == 0) {
        made = true;
        return {};
    }
    // Something of that name: a file there is said to be no folder when the outputs are written.
    if (errno == EEXIST) {
        return {};
    }
    // A missing parent is said as the folder step's, whose reason names the parent.
    return failedAt(FileStep::Folder, errno);
}

void removeEmptyFolder(FileSystem& files, const std::string& folder) {
    files.unlinkat(AT_FDCWD, folderPath(folder).c_str(), AT_REMOVEDIR);
}

} // namespace quelvara
