#pragma once

#include "document/colorref.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace quelvara {

// One square of the favourites palette; the same 24 bytes are its record in the file. The two x
// edges come first, unlike a cell's rectangle.
struct FavouriteSquare {
    std::int32_t left = 0;
    std::int32_t right = 0;
    std::int32_t top = 0;
    std::int32_t bottom = 0;
    std::int16_t column = 0;
    std::int16_t row = 0;
    ColorRef color = 0;

    static constexpr std::size_t RecordSize = 24;
    using Record = std::array<std::uint8_t, RecordSize>;

    Record encode() const;
    static FavouriteSquare decode(std::span<const std::uint8_t, RecordSize> record);

    friend bool operator==(const FavouriteSquare&, const FavouriteSquare&) = default;
};

} // namespace quelvara
