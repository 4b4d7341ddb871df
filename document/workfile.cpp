#include "document/workfile.h"

#include "document/cellrecord.h"
#include "document/workfiledecoder.h"

#include <algorithm>

namespace quelvara {

namespace {

// The record a reader rebuilds the table from carries the lines the table is drawn with, which
// a cancelled "Nuevo" may have changed after the cells were made.
Cell firstRecordCell(const Timetable& table) {
    Cell first = table.cellAt(0, 0);
    first.tableColumns = table.columnCount();
    first.tableRows = table.rowCount();
    first.tableLineThickness = table.lineThickness;
    first.tableLineColor = table.lineColor;
    return first;
}

} // namespace

std::vector<std::uint8_t> encodeWorkFile(const Timetable& table) {
    std::vector<std::uint8_t> bytes(table.cells().size() * CellRecordSize);
    if (bytes.empty()) {
        return bytes;
    }
    const auto record = [&](std::size_t k) {
        return std::span(bytes).subspan(k * CellRecordSize).first<CellRecordSize>();
    };
    encodeCell(firstRecordCell(table), record(0));
    for (std::size_t k = 1; k < table.cells().size(); ++k) {
        encodeCell(table.cells()[k], record(k));
    }
    return bytes;
}

WorkFileRead decodeWorkFile(std::span<const std::uint8_t> bytes, Timetable& table) {
    WorkFileDecoder decoder;
    while (decoder.wantsMore()) {
        const std::span<std::uint8_t> into = decoder.buffer();
        // When the bytes run out exactly at a full buffer, the next round copies 0 bytes, and that
        // short fill ends the loop.
        const std::size_t size = std::min(into.size(), bytes.size());
        std::copy_n(bytes.begin(), size, into.begin());
        bytes = bytes.subspan(size);
        decoder.filled(size);
    }
    return decoder.finish(table);
}

} // namespace quelvara
