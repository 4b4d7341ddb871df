/*
 * Picks the reader of a spreadsheet input by its file ending. One table pairs each ending with a
 * function from bytes to sheet tables, and the lookup hands back a pointer into it.
 */
#include "export/inputformats.h"

#include "export/csvreader.h"
#include "export/workbookreader.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace quelvara {

namespace {

SheetTables readXlsx(std::string_view bytes, const std::string&) {
    return WorkbookReader::read(bytes, WorkbookReader::Xlsx);
}

SheetTables readOds(std::string_view bytes, const std::string&) {
    return WorkbookReader::read(bytes, WorkbookReader::Ods);
}

constexpr std::array<InputFormat, 3> Formats{{
    {"xlsx", readXlsx},
    {"ods", readOds},
    {"csv", CsvReader::read},
}};

// Only the name's letters are lowered, so the ending must come in lower case: "a.XLSX" matches
// ".xlsx".
bool endsWith(const std::string& name, const std::string& ending) {
    return name.size() >= ending.size() &&
           std::equal(ending.begin(), ending.end(), name.end() - std::ptrdiff_t(ending.size()),
                      [](char wanted, char given) {
                          // tolower is undefined for negative values, which a plain char may give
                          // for bytes above 127.
                          return std::tolower(static_cast<unsigned char>(given)) == wanted;
                      });
}

} // namespace

const InputFormat* inputFormatOfFile(const std::string& name) {
    for (const InputFormat& format : Formats)
        if (endsWith(name, std::string(".") + format.name))
            return &format;
    return nullptr;
}

} // namespace quelvara
