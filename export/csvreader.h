#pragma once

#include "export/sheettables.h"

#include <string>
#include <string_view>

namespace quelvara {

// Reads a CSV file (UTF-8, RFC 4180 quoting, cells split by commas or by semicolons, whichever
// the first line splits by outside quotes) into one table named `name`, in the looks of a new
// table.
class CsvReader {
public:
    static SheetTables read(std::string_view bytes, const std::string& name);

    // ';' when the first line holds more semicolons than commas outside quotes, else ','.
    static char delimiterOf(std::string_view bytes);
};

} // namespace quelvara
