#pragma once

#include "document/cell.h"

#include <array>
#include <cstdint>
#include <span>

namespace quelvara {

inline constexpr std::size_t CellRecordSize = 436;
using CellRecord = std::array<std::uint8_t, CellRecordSize>;

// Field by field, little-endian; bytes after a text's terminator are zero.
CellRecord encodeCell(const Cell& cell);
void encodeCell(const Cell& cell, std::span<std::uint8_t, CellRecordSize> record);

// A text field with no zero byte yields its first 99 or 273 bytes.
Cell decodeCell(std::span<const std::uint8_t, CellRecordSize> record);
// The same into an existing cell, whose text buffers are reused (a whole table reads without
// allocating once per cell).
void decodeCell(std::span<const std::uint8_t, CellRecordSize> record, Cell& cell);

// The column and row a record names, read without decoding the rest.
struct CellPosition {
    std::int16_t column;
    std::int16_t row;
};
CellPosition recordPosition(std::span<const std::uint8_t, CellRecordSize> record);

} // namespace quelvara
