#pragma once

#include <QString>
#include <string>
#include <vector>

namespace quelvara {

struct OutputFormat;

// How many copies --copies may ask for.
inline constexpr int MaxCopies = 999;

// One file to write and the work files whose tables it holds, in order.
struct ExportJob {
    std::vector<std::string> inputs;
    std::string output;
    QString title;  // what the file says it holds, where its format keeps a title
    int sheet = -1; // with -d, the one sheet of the one workbook it holds; else every table
};

// The exporter's command line. File names are kept as the bytes argv holds, so any name the
// file system holds can be read and written; only messages show them decoded.
struct ExportOptions {
    std::vector<ExportJob> jobs; // one, or with -d one per work file
    std::string outputFolder;    // -d's, ending in "/"; empty without -d
    const OutputFormat* format = nullptr;
    int scale = 1;
    bool print = false; // --print: the tables go to `printer`, one job, no file written
    QString printer;    // empty: the system's default printer
    int copies = 1;
    bool listPrinters = false;
    bool help = false;
    bool version = false;
    QString error; // not empty: the arguments are refused, and this says why

    static ExportOptions parse(int argc, char** argv);
};

// "semana" for "datos/semana.log": the work file's own name, without folder or ending.
std::string workNameOf(const std::string& path);

// A file name for a message: its bytes as UTF-8, any invalid byte shown as U+FFFD.
QString shownName(const std::string& name);

} // namespace quelvara
