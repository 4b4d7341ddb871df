#include "export/outputfolder.h"

#include <cerrno>
#include <sys/stat.h>

namespace quelvara {

std::string folderPath(const std::string& folder) {
    const std::size_t last = folder.find_last_not_of('/');
    return last == std::string::npos ? folder.substr(0, 1) : folder.substr(0, last + 1);
}

FileError makeOutputFolder(const std::string& folder, bool& made) {
    made = false;
    if (folder.empty()) {
        return {};
    }
    if (::mkdir(folderPath(folder).c_str(), 0777) == 0) {
        made = true;
        return {};
    }
    // Something of that name: a file there is said to be no folder when the outputs are written.
    if (errno == EEXIST) {
        return {};
    }
    // A missing parent is a refused open, whose reason names the parent.
    if (errno == ENOENT || errno == ENOTDIR) {
        return openFailure();
    }
    return writeFailure(errno);
}

} // namespace quelvara
