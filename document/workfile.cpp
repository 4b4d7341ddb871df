#include "document/workfile.h"

#include "document/cellrecord.h"

#include <bitset>

namespace quelvara {

namespace {

bool admittedCounts(int columns, int rows) {
    return columns >= 1 && columns <= MaxColumns && rows >= 1 && rows <= MaxRows;
}

std::span<const std::uint8_t, CellRecordSize> recordAt(std::span<const std::uint8_t> bytes,
                                                       std::size_t index) {
    return bytes.subspan(index * CellRecordSize).first<CellRecordSize>();
}

// One flag a cell, in row order: whether a record has set it.
using PlacedCells = std::bitset<std::size_t(MaxColumns) * MaxRows>;

void clearUnplaced(Timetable& table, const PlacedCells& placed) {
    for (int r = 0; r < table.rowCount(); ++r) {
        for (int c = 0; c < table.columnCount(); ++c) {
            if (!placed.test(table.cellIndex(c, r))) {
                table.cellAt(c, r) = Cell{};
            }
        }
    }
}

} // namespace

std::vector<std::uint8_t> encodeWorkFile(const Timetable& table) {
    std::vector<std::uint8_t> bytes(table.cells().size() * CellRecordSize);
    std::size_t k = 0;
    for (int r = 0; r < table.rowCount(); ++r) {
        for (int c = 0; c < table.columnCount(); ++c, ++k) {
            encodeCell(table.cellAt(c, r),
                       std::span(bytes).subspan(k * CellRecordSize).first<CellRecordSize>());
        }
    }
    return bytes;
}

// Refusal is decided from the first record alone, before the table changes. The grid is then
// refilled in place, so its cells' text buffers serve again, and only the cells no record
// names are cleared.
WorkFileRead decodeWorkFile(std::span<const std::uint8_t> bytes, Timetable& table) {
    const std::size_t records = bytes.size() / CellRecordSize;
    if (records == 0) {
        return WorkFileRead::NoRecord;
    }
    const Cell first = decodeCell(recordAt(bytes, 0));
    if (!admittedCounts(first.tableColumns, first.tableRows)) {
        return WorkFileRead::BadCounts;
    }
    table.reshape(first.tableColumns, first.tableRows, first.tableLineColor,
                  first.tableLineThickness);
    PlacedCells placed;
    for (std::size_t k = 0; k < records; ++k) {
        const auto record = recordAt(bytes, k);
        const CellPosition at = recordPosition(record);
        if (table.contains(at.column, at.row)) {
            decodeCell(record, table.cellAt(at.column, at.row));
            placed.set(table.cellIndex(at.column, at.row));
        }
    }
    clearUnplaced(table, placed);
    return WorkFileRead::Read;
}

} // namespace quelvara
