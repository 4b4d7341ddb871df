#pragma once

#include <QString>
#include <string>
#include <vector>

namespace quelvara {

enum class OutputKind { Unknown, Bitmap, Png, Pdf };

// The exporter's command line. File names are kept as the bytes argv holds, so any name the
// file system holds can be read and written; only messages show them decoded.
struct ExportOptions {
    std::vector<std::string> inputs;
    std::string output;
    OutputKind kind = OutputKind::Unknown;
    int scale = 1;
    bool help = false;
    bool version = false;
    QString error; // not empty: the arguments are refused, and this says why

    static ExportOptions parse(int argc, char** argv);
};

OutputKind outputKind(const std::string& name);

// A file name for a message: its bytes as UTF-8, any invalid byte shown as U+FFFD.
QString shownName(const std::string& name);

} // namespace quelvara
