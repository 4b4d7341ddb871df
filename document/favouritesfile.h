#pragma once

#include "document/favouritepalette.h"
#include "files/fileerror.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quelvara {

class FileSystem;

// "Mis Colores.log": one 24-byte record per square, row by row, no header. Paths are in the
// platform's file name encoding (UTF-8 on Linux).

inline constexpr const char* FavouritesFileName = "Mis Colores.log";
// Where a reset puts the file it takes away.
inline constexpr const char* EarlierFavouritesFileName = "Mis Colores anterior.log";
// A larger file is read as one that cannot be read.
inline constexpr std::uint64_t FavouritesFileMax = 1024 * 1024;

// `folder` ends with the separator.
std::string favouritesFilePath(const std::string& folder);

// True when anything of that name exists, a folder included.
bool favouritesFileExists(FileSystem& system, const std::string& path);

// Every square at its standard place, white.
FavouritePalette defaultFavourites();

// Each whole record goes to the square it names itself (later records win); records naming no
// square and a trailing part record are skipped. A square without a record keeps its standard
// place, column and row, in black.
FavouritePalette readFavourites(std::span<const std::uint8_t> bytes);

// The file read as above. Only a regular file of at most FavouritesFileMax bytes is read; any
// other gives no records. Silent.
FavouritePalette loadFavourites(FileSystem& system, const std::string& path);

// The file's bytes: the squares as they are, rows 0 to 9, columns 0 to 12 within a row.
std::vector<std::uint8_t> favouritesBytes(const FavouritePalette& palette);

// Replaces the file whole, so a failure leaves the old file as it was; returns the first error.
FileError storeFavourites(FileSystem& system, const FavouritePalette& palette,
                          const std::string& path);

// Renames the file (not a folder of that name) to EarlierFavouritesFileName in its folder,
// replacing an earlier one, so a reset can be taken back by hand. Nothing to move is no error.
FileError keepEarlierFavourites(FileSystem& system, const std::string& path);

} // namespace quelvara
