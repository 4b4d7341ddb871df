#pragma once

#include "export/exportoptions.h"
#include "export/sheettables.h"
#include "files/filesystem.h"

#include <QString>
#include <QStringList>
#include <map>
#include <string>

namespace quelvara {

// The spreadsheets among the exporter's inputs, read once before any output is made: with -d a
// workbook gives one output per sheet, named by the sheet; into one file, all its sheets.
class SheetInputs {
public:
    explicit SheetInputs(FileSystem& files) : files(files) {}

    // Reads every spreadsheet input and spreads -d jobs over their sheets. 0 when all is well,
    // else the exporter's exit code, with `problem` saying why.
    int read(ExportOptions& options);

    bool holds(const std::string& input) const { return books.count(input) != 0; }
    const SheetTables& tablesOf(const std::string& input) const { return books.at(input); }

    QString problem;
    QStringList warnings;

private:
    int readBook(const std::string& input);
    int spread(ExportOptions& options);
    int checkOneFile(const ExportOptions& options);

    FileSystem& files;
    std::map<std::string, SheetTables> books;
};

} // namespace quelvara
