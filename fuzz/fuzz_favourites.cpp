// The favourites reader: any bytes give a palette whose every square names itself, and storing
// that palette and reading it back gives it again, field for field.

#include "document/favouritesfile.h"
#include "seeds.h"

#include <climits>
#include <cstdlib>

using namespace quelvara;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FavouritePalette palette = readFavourites({data, size});
    for (int row = 0; row < PaletteRows; ++row) {
        for (int column = 0; column < PaletteColumns; ++column) {
            const FavouriteSquare& square = palette.square(column, row);
            if (square.column != column || square.row != row) {
                std::abort();
            }
        }
    }
    const std::vector<std::uint8_t> stored = favouritesBytes(palette);
    if (stored.size() != std::size_t{PaletteColumns * PaletteRows} * FavouriteSquare::RecordSize ||
        !(readFavourites(stored) == palette)) {
        std::abort();
    }
    return 0;
}

namespace quelvara {

std::vector<FuzzSeed> fuzzSeeds() {
    const std::vector<std::uint8_t> standard = favouritesBytes(defaultFavourites());
    // Edges at the ends of their range, records naming no square, and a partial record.
    FavouritePalette extreme = defaultFavourites();
    extreme.square(0, 0) = {INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0, 0, 0x000000FF};
    extreme.square(1, 0) = {INT_MAX - 1, INT_MAX, INT_MAX - 2, INT_MAX, 1, 0, -1};
    extreme.square(2, 0) = {INT_MIN, INT_MAX, INT_MIN, INT_MAX, 2, 0, -2};
    extreme.square(3, 0) = {100000, 100020, 5, 20, 3, 0, 0x0000FF00};
    extreme.square(4, 0) = {5, 20, INT_MIN, INT_MIN + 20, 4, 0, 0x12345678};
    extreme.square(5, 0) = {1, 26, 1, 26, 13, 10, 0};
    extreme.square(6, 0) = {1, 26, 1, 26, -1, -1, 0};
    extreme.square(7, 0) = {1, 26, 1, 26, INT16_MIN, INT16_MAX, 0};
    std::vector<std::uint8_t> extremeBytes = favouritesBytes(extreme);
    extremeBytes.insert(extremeBytes.end(), {1, 2, 3, 4, 5});
    return {
        {"default", standard},
        {"truncated", {standard.begin(), standard.begin() + 40 * 24 + 11}},
        {"extreme", extremeBytes},
    };
}

} // namespace quelvara
