#include "document/workfile.h"

#include "document/cellrecord.h"

namespace quelvara {

namespace {

bool admittedCounts(int columns, int rows) {
    return columns >= 1 && columns <= MaxColumns && rows >= 1 && rows <= MaxRows;
}

std::span<const std::uint8_t, CellRecordSize> recordAt(std::span<const std::uint8_t> bytes,
                                                       std::size_t index) {
    return bytes.subspan(index * CellRecordSize).first<CellRecordSize>();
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

// Refusal is decided from the first record alone, before the table changes; the grid is then
// refilled in place, so its cells' text buffers serve again.
WorkFileRead decodeWorkFile(std::span<const std::uint8_t> bytes, Timetable& table) {
    const std::size_t records = bytes.size() / CellRecordSize;
    if (records == 0) {
        return WorkFileRead::NoRecord;
    }
    const Cell first = decodeCell(recordAt(bytes, 0));
    if (!admittedCounts(first.tableColumns, first.tableRows)) {
        return WorkFileRead::BadCounts;
    }
    table.resetEmpty(first.tableColumns, first.tableRows, first.tableLineColor,
                     first.tableLineThickness);
    for (std::size_t k = 0; k < records; ++k) {
        const auto record = recordAt(bytes, k);
        const CellPosition at = recordPosition(record);
        if (table.contains(at.column, at.row)) {
            decodeCell(record, table.cellAt(at.column, at.row));
        }
    }
    return WorkFileRead::Read;
}

} // namespace quelvara
