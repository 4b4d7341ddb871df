/*
 * Lays a table out as back-to-back cell records, and reads such bytes from memory by feeding them
 * to a WorkFileDecoder, which does the parsing.
 */
#include "document/workfile.h"

#include "document/cellrecord.h"
#include "document/workfiledecoder.h"

#include <algorithm>

namespace quelvara {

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
