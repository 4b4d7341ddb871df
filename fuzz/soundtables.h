#pragma once

// What the sheet readers promise whatever they are given: a refusal says why, and every table
// they give is one the editor can hold.

#include "document/cell.h"
#include "document/timetable.h"
#include "export/sheettables.h"

namespace quelvara {

inline bool soundTable(const Timetable& table) {
    const int columns = table.columnCount();
    const int rows = table.rowCount();
    if (columns < 1 || columns > MaxColumns || rows < 1 || rows > MaxRows ||
        table.cells().size() != static_cast<std::size_t>(columns * rows))
        return false;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const Cell& cell = table.cellAt(column, row);
            if (cell.column != column || cell.row != row || cell.text.size() > CellTextMax ||
                cell.format.fontName.size() > FontNameMax || cell.alignment < AlignLeft ||
                cell.alignment > AlignJustified || cell.right <= cell.left ||
                cell.bottom <= cell.top)
                return false;
        }
    return true;
}

inline bool soundTables(const SheetTables& read) {
    if (read.tables.empty() && read.problem.isEmpty())
        return false;
    for (const SheetTable& made : read.tables)
        if (!soundTable(made.table))
            return false;
    return true;
}

} // namespace quelvara
