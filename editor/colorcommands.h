#pragma once

#include "document/colorref.h"
#include "document/favouritepalette.h"

#include <QPoint>
#include <QString>
#include <optional>
#include <string>

namespace quelvara {

class DrawSurface;

// The favourites palette as drawn: each square from its stored edges, the top-left ones moved in
// by the inset so that neighbours keep a white gap.
inline constexpr int SquareInset = 3;
inline constexpr int PalettePictureWidth = 336;
inline constexpr int PalettePictureHeight = 312;

// The favourites file in the editor's folder, in the file system's encoding.
std::string favouritesPath(const QString& programFolder);

// Column and row under a point of the palette area, by division only; none off the grid or at
// a negative position.
std::optional<QPoint> favouriteSquareAt(QPoint position);

// One square on the current target: a box with the given outline, filled with its colour.
void drawFavouriteSquare(DrawSurface& surface, const FavouriteSquare& square, ColorRef outline);

// Clears the current target to white and draws every square with a black outline.
void drawFavouritePalette(DrawSurface& surface, const FavouritePalette& palette);

// "Color Seleccionado" across the current target in black, or white on exact black.
void drawSelectedCaption(DrawSurface& surface, ColorRef background);

} // namespace quelvara
