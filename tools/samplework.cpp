// Writes the sample week as a work file, for the README's screenshots:
//   quelvara-sample PATH.log

#include "document/timetable.h"
#include "document/workfileio.h"
#include "tools/sampleweek.h"

#include <cstdio>

using namespace quelvara;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Uso: quelvara-sample FICHERO.log\n");
        return 2;
    }
    Timetable table;
    table.createTimetable(SampleColumns, SampleRows, Black, 1);
    fillSampleWeek(table);
    const FileError error = saveWorkFile(argv[1], table);
    if (!error.ok()) {
        std::fprintf(stderr, "quelvara-sample: %s\n", fileErrorMessage(error).c_str());
        return 5;
    }
    return 0;
}
