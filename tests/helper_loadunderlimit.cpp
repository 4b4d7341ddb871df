// Reads a work file with the address space capped: `helper_loadunderlimit MIB PATH`. Exits 0
// when the file is read, 1 when it is not, and prints the table's size.

#include "document/timetable.h"
#include "document/workfileio.h"
#include "files/filesystem.h"

#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: helper_loadunderlimit MIB PATH\n");
        return 2;
    }
    const rlim_t bytes = rlim_t(std::strtoull(argv[1], nullptr, 10)) << 20;
    const rlimit limit{bytes, bytes};
    if (setrlimit(RLIMIT_AS, &limit) != 0) {
        std::perror("setrlimit");
        return 2;
    }
    quelvara::Timetable table;
    const bool read = quelvara::loadWorkFile(quelvara::systemFileSystem(), argv[2], table) ==
                      quelvara::WorkFileRead::Read;
    std::printf("%d x %d\n", table.columnCount(), table.rowCount());
    return read ? 0 : 1;
}
