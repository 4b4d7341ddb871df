#pragma once

#include "document/favouritesquare.h"

#include <array>

namespace quelvara {

inline constexpr int PaletteColumns = 13;
inline constexpr int PaletteRows = 10;
inline constexpr int SquareSize = 25; // pixels, both ways

// The 13 x 10 favourite colour squares, addressed by column and row from 0. A new palette has
// every field of every square zero.
class FavouritePalette {
public:
    static constexpr bool contains(int column, int row) {
        return column >= 0 && column < PaletteColumns && row >= 0 && row < PaletteRows;
    }

    // Only for (column, row) that `contains` accepts.
    FavouriteSquare& square(int column, int row) { return squares[index(column, row)]; }
    const FavouriteSquare& square(int column, int row) const { return squares[index(column, row)]; }

    friend bool operator==(const FavouritePalette&, const FavouritePalette&) = default;

private:
    static constexpr std::size_t index(int column, int row) {
        return static_cast<std::size_t>(row * PaletteColumns + column);
    }

    std::array<FavouriteSquare, PaletteColumns * PaletteRows> squares{};
};

} // namespace quelvara
