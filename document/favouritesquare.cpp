/*
 * Converts a palette square to and from its 24-byte record through one set of offsets that encode
 * and decode share, so what one writes the other reads back unchanged.
 */
#include "document/favouritesquare.h"

#include "document/littleendian.h"

namespace quelvara {

namespace {

// Byte offsets of the record fields, in file order.
constexpr std::size_t OffLeft = 0;
constexpr std::size_t OffRight = 4;
constexpr std::size_t OffTop = 8;
constexpr std::size_t OffBottom = 12;
// Column and row take 2 bytes each, so the colour follows at 20 and the record ends at 24 without
// a gap.
constexpr std::size_t OffColumn = 16;
constexpr std::size_t OffRow = 18;
constexpr std::size_t OffColor = 20;

} // namespace

FavouriteSquare::Record FavouriteSquare::encode() const {
    Record out{};
    writeInt32(out, OffLeft, left);
    writeInt32(out, OffRight, right);
    writeInt32(out, OffTop, top);
    writeInt32(out, OffBottom, bottom);
    writeInt16(out, OffColumn, column);
    writeInt16(out, OffRow, row);
    writeInt32(out, OffColor, color);
    return out;
}

// Values are not range-checked here: bytes FF FF at offset 16 read as column -1, so a caller must
// test the position before indexing with it.
FavouriteSquare FavouriteSquare::decode(std::span<const std::uint8_t, RecordSize> record) {
    FavouriteSquare square;
    square.left = readInt32(record, OffLeft);
    square.right = readInt32(record, OffRight);
    square.top = readInt32(record, OffTop);
    square.bottom = readInt32(record, OffBottom);
    square.column = readInt16(record, OffColumn);
    square.row = readInt16(record, OffRow);
    square.color = readInt32(record, OffColor);
    return square;
}

} // namespace quelvara
