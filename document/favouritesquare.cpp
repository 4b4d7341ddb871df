#include "document/favouritesquare.h"

#include "document/littleendian.h"

namespace quelvara {

namespace {

constexpr std::size_t LeftAt = 0;
constexpr std::size_t RightAt = 4;
constexpr std::size_t TopAt = 8;
constexpr std::size_t BottomAt = 12;
constexpr std::size_t ColumnAt = 16;
constexpr std::size_t RowAt = 18;
constexpr std::size_t ColorAt = 20;

} // namespace

FavouriteSquare::Record FavouriteSquare::encode() const {
    Record out{};
    writeInt32(out, LeftAt, left);
    writeInt32(out, RightAt, right);
    writeInt32(out, TopAt, top);
    writeInt32(out, BottomAt, bottom);
    writeInt16(out, ColumnAt, column);
    writeInt16(out, RowAt, row);
    writeInt32(out, ColorAt, color);
    return out;
}

FavouriteSquare FavouriteSquare::decode(std::span<const std::uint8_t, RecordSize> record) {
    FavouriteSquare square;
    square.left = readInt32(record, LeftAt);
    square.right = readInt32(record, RightAt);
    square.top = readInt32(record, TopAt);
    square.bottom = readInt32(record, BottomAt);
    square.column = readInt16(record, ColumnAt);
    square.row = readInt16(record, RowAt);
    square.color = readInt32(record, ColorAt);
    return square;
}

} // namespace quelvara
