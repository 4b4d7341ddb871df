// Saves the largest table with a file size limit and SIGXFSZ left at its default, so the save
// is killed part-way: `helper_saveunderlimit BYTES PATH [named]`.

#include "document/timetable.h"
#include "document/workfile.h"
#include "files/atomicfile.h"
#include "files/filesystem.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>

using namespace quelvara;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: helper_saveunderlimit BYTES PATH [named]\n");
        return 2;
    }
    Timetable table;
    table.createTimetable(MaxColumns, MaxRows, Black, 1);
    const auto bytes = encodeWorkFile(table);
    std::signal(SIGXFSZ, SIG_DFL);
    const rlim_t size = std::strtoull(argv[1], nullptr, 10);
    const rlimit limit{size, size};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        std::perror("setrlimit");
        return 2;
    }
    const auto kind = argc > 3 && std::strcmp(argv[3], "named") == 0 ? TemporaryFile::Kind::Named
                                                                     : TemporaryFile::Kind::Unnamed;
    const FileError error =
        writeFileAtomically(systemFileSystem(), argv[2], bytes, ReadOnlyTarget::Replace, kind);
    std::printf("%s\n", error.ok() ? "saved" : fileErrorMessage(error).c_str());
    return error.ok() ? 0 : 1;
}
