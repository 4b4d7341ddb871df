#pragma once

#include "export/sheettables.h"

#include <string>
#include <string_view>

namespace quelvara {

// What the exporter reads besides work files: spreadsheets, each sheet a table.
struct InputFormat {
    const char* name; // "xlsx": the file ending after its dot
    // The tables of a file's bytes; `name` names the table of a format without sheet names.
    SheetTables (*read)(std::string_view bytes, const std::string& name);
};

// The format of an input by its ending, in any case; null for a work file.
const InputFormat* inputFormatOfFile(const std::string& name);

} // namespace quelvara
