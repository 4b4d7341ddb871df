// Writes the sample week as a work file, for the README's screenshots:
//   quelvara-sample PATH.log

#include "document/timetable.h"
#include "document/workfileio.h"
#include "files/filesystem.h"
#include "tools/sampleweek.h"

#include <cstdio>
#include <cstring>

using namespace quelvara;

namespace {

const char* const Usage = "Uso: quelvara-sample FICHERO.log\n"
                          "Escribe la semana de ejemplo como fichero de trabajo.\n";

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(Usage, stdout);
        return 0;
    }
    // A name starting with "-" is an option mistyped far more often than a file.
    if (argc != 2 || argv[1][0] == '-') {
        std::fputs(Usage, stderr);
        return 2;
    }
    Timetable table;
    table.createTimetable(SampleColumns, SampleRows, Black, 1);
    fillSampleWeek(table);
    const FileError error = saveWorkFile(systemFileSystem(), argv[1], table);
    if (!error.ok()) {
        std::fprintf(stderr, "quelvara-sample: %s\n", fileErrorMessage(error).c_str());
        return 5;
    }
    return 0;
}
