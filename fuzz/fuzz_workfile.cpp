// The work file reader: whatever the bytes, it either refuses them and keeps the table, or
// builds a grid within the table limits with every record in the cell it names.

#include "document/cell.h"
#include "document/cellrecord.h"
#include "document/timetable.h"
#include "document/workfile.h"
#include "seeds.h"

#include <cstdlib>
#include <span>

using namespace quelvara;

namespace {

// Fills each cell with textLength copies of a letter picked by column + row, so (1, 2) gets 'd'
// and neighbours in a row or column differ.
Timetable tableOf(int columns, int rows, std::size_t textLength) {
    Timetable table;
    table.createTimetable(columns, rows, rgb(200, 10, 10), 2);
    for (const Cell& cell : table.cells()) {
        Cell& c = table.cellAt(cell.column, cell.row);
        c.text = std::string(textLength, static_cast<char>('a' + (cell.column + cell.row) % 26));
    }
    return table;
}

bool isZero(const Cell& cell) {
    return cell == Cell{};
}

// A cell that does not name its own position passes only if it equals a default Cell: a position
// may stay unfilled, but may not hold a record that names another.
bool withinLimits(const Timetable& table) {
    const int columns = table.columnCount();
    const int rows = table.rowCount();
    // The range tests must come first: with zero columns or rows the || stops here, before the
    // divisions below. Those repeat the integer division expected of the table, remainder dropped.
    if (columns < 1 || columns > MaxColumns || rows < 1 || rows > MaxRows ||
        table.cells().size() != static_cast<std::size_t>(columns * rows) ||
        table.cellWidth() != TableAreaWidth / columns ||
        table.cellHeight() != TableAreaHeight / rows) {
        return false;
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const Cell& cell = table.cellAt(c, r);
            const bool inPlace = cell.column == c && cell.row == r;
            if ((!inPlace && !isZero(cell)) || cell.text.size() > CellTextMax ||
                cell.format.fontName.size() > FontNameMax) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Timetable table = tableOf(2, 3, 4);
    // Has to be a copy, because decoding works on the table itself; after a refusal its six cells
    // are compared with these.
    const std::vector<Cell> before = table.cells();
    const WorkFileRead outcome = decodeWorkFile(std::span(data, size), table);
    const bool sound = outcome == WorkFileRead::Read
                           ? withinLimits(table)
                           : table.cells() == before && table.columnCount() == 2;
    if (!sound) {
        std::abort();
    }
    return 0;
}

namespace quelvara {

std::vector<FuzzSeed> fuzzSeeds() {
    std::vector<std::uint8_t> truncated = encodeWorkFile(tableOf(3, 2, 40));
    // With records of 436 bytes this keeps 4 * 436 + 100 = 1844 bytes, so the input ends inside a
    // record instead of at a boundary.
    truncated.resize(4 * CellRecordSize + 100);
    return {
        {"one-record", encodeWorkFile(tableOf(1, 1, 5))},
        {"two-records", encodeWorkFile(tableOf(2, 1, 12))},
        {"largest", encodeWorkFile(tableOf(MaxColumns, MaxRows, CellTextMax))},
        {"truncated", truncated},
    };
}

} // namespace quelvara
