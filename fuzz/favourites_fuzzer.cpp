// Reads any bytes as a favourites file and draws the palette they give, as the dialog does.
#include "document/favouritesfile.h"
#include "draw/drawsurface.h"
#include "editor/colorcommands.h"

#include <QGuiApplication>
#include <cstdlib>

using namespace quelvara;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "favourites_fuzzer";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FavouritePalette palette = readFavourites({data, size});
    // Only a square's own record reaches it, so a square is all zero or names itself. Stored and
    // read back, a zero square after (0, 0) replaces (0, 0), and nothing else changes.
    FavouritePalette expected = palette;
    for (int row = 0; row < PaletteRows; ++row) {
        for (int column = 0; column < PaletteColumns; ++column) {
            const FavouriteSquare& square = palette.square(column, row);
            if (square == FavouriteSquare()) {
                expected.square(0, 0) = square;
            } else if (square.column != column || square.row != row) {
                std::abort();
            }
        }
    }
    if (!(readFavourites(favouritesBytes(palette)) == expected)) {
        std::abort();
    }
    QImage picture = DrawSurface::newBitmap(PalettePictureWidth, PalettePictureHeight);
    DrawSurface surface;
    surface.attachTarget(picture);
    drawFavouritePalette(surface, palette);
    return 0;
}
