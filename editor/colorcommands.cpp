/*
 * Draws the favourites palette and the caption over a chosen colour, and turns a pointer position
 * back into a column and row. Drawing follows each square's stored edges, while hit testing only
 * divides by SquareSize, so a square with unusual edges is still hit at its regular place in the
 * grid. The drawing functions work on the surface's current target, which the caller has to attach
 * first.
 */
#include "editor/colorcommands.h"

#include "document/cell.h"
#include "document/favouritesfile.h"
#include "draw/celltextlayout.h"
#include "draw/drawsurface.h"

#include <QFile>
#include <algorithm>
#include <climits>

namespace quelvara {

namespace {

// Edges come from the file: moving one in must not overflow.
int insetEdge(std::int32_t edge) {
    // Added in 64 bits and then capped: 0 becomes 3, and 2147483647 stays as it is.
    return static_cast<int>(
        std::min<long long>(INT_MAX, static_cast<long long>(edge) + SquareInset));
}

constexpr QPoint CaptionStart(1, 12);
constexpr int CaptionPoints = 12;

} // namespace

std::string favouritesPath(const QString& programFolder) {
    return favouritesFilePath(QFile::encodeName(programFolder).toStdString());
}

std::optional<QPoint> favouriteSquareAt(QPoint position) {
    // Tested before dividing, because integer division truncates toward zero and a small negative
    // position would land in column or row 0.
    if (position.x() < 0 || position.y() < 0) {
        return std::nullopt;
    }
    const int column = position.x() / SquareSize;
    const int row = position.y() / SquareSize;
    if (!FavouritePalette::contains(column, row)) {
        return std::nullopt;
    }
    return QPoint(column, row);
}

void drawFavouriteSquare(DrawSurface& surface, const FavouriteSquare& square, ColorRef outline) {
    surface.setPenWidth(1);
    surface.drawBox(insetEdge(square.left), insetEdge(square.top), square.right, square.bottom, 0,
                    outline, square.color);
}

void drawFavouritePalette(DrawSurface& surface, const FavouritePalette& palette) {
    surface.clearTarget(White);
    for (int row = 0; row < PaletteRows; ++row) {
        for (int column = 0; column < PaletteColumns; ++column) {
            drawFavouriteSquare(surface, palette.square(column, row), Black);
        }
    }
}

void drawSelectedCaption(DrawSurface& surface, ColorRef background) {
    const SurfaceFont* font =
        surface.requestFont(QStringLiteral("Tahoma"), CaptionPoints, StyleBold);
    drawCellText(surface, QStringLiteral("Color Seleccionado"), AlignCenter, CaptionStart.x(),
                 CaptionStart.y(), font, background == Black ? White : Black,
                 surface.targetSize().width());
}

} // namespace quelvara
