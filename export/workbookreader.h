#pragma once

#include "export/sheettables.h"

#include <string_view>

namespace quelvara {

// Reads the sheets of an xlsx or ods workbook into tables, each sheet one table: its used range
// from A1 is the grid; texts as the sheet shows them; fills, fonts, styles and alignment where
// the sheet gives them; column widths and row heights as the cells' rectangles.
class WorkbookReader {
public:
    enum Kind { Xlsx, Ods };

    static SheetTables read(std::string_view bytes, Kind kind);
};

} // namespace quelvara
