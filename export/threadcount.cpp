/*
 * Counts the entries listed in /proc/self/task, where Linux keeps one directory for each thread of
 * the process; an open or a listing that fails gives 0.
 */
#include "export/threadcount.h"

#include "files/filesystem.h"

#include <fcntl.h>
#include <string>
#include <vector>

namespace quelvara {

int threadCount() {
    FileSystem& files = systemFileSystem();
    const int tasks =
        files.openat(AT_FDCWD, "/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (tasks < 0)
        return 0;
    std::vector<std::string> names;
    const bool listed = files.list(tasks, names);
    files.close(tasks);
    return listed ? int(names.size()) : 0;
}

} // namespace quelvara
