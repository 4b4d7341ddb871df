/*
 * Turns the favourite colour grid into a flat run of fixed-size records and back, and does the
 * disk work of loading it, saving it and setting an old file aside. Loading always ends in
 * readFavourites, so a file that is missing, too large or unreadable takes the same path as an
 * empty one and gives an all-black grid. Saving passes the output of favouritesBytes to an atomic
 * write. No palette is kept between calls.
 */
#include "document/favouritesfile.h"

#include "document/pathrules.h"
#include "files/atomicfile.h"
#include "files/filesystem.h"
#include "files/regularfile.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>

namespace quelvara {

namespace fs = std::filesystem;

namespace {

// Neighbours share an edge: column 2 runs from x = 51 to 76, and column 3 starts at 76.
FavouriteSquare standardSquare(int column, int row, ColorRef color) {
    FavouriteSquare square;
    square.left = SquareSize * column + 1;
    square.right = SquareSize * column + SquareSize + 1;
    square.top = SquareSize * row + 1;
    square.bottom = SquareSize * row + SquareSize + 1;
    square.column = static_cast<std::int16_t>(column);
    square.row = static_cast<std::int16_t>(row);
    square.color = color;
    return square;
}

// What a reader starts from: a square no record names keeps its own place and reads as black,
// so storing it names that square again and not (0, 0).
FavouritePalette unnamedSquares() {
    FavouritePalette palette;
    for (int row = 0; row < PaletteRows; ++row) {
        for (int column = 0; column < PaletteColumns; ++column) {
            palette.square(column, row) = standardSquare(column, row, Black);
        }
    }
    return palette;
}

constexpr std::size_t RecordSize = FavouriteSquare::RecordSize;

// Edges and colour are taken as the record gives them; column and row are tested before they
// become an index. Column 13 in row 0 would otherwise give index 13, which is column 0 of row 1.
void placeRecord(FavouritePalette& palette, std::span<const std::uint8_t, RecordSize> record) {
    const FavouriteSquare square = FavouriteSquare::decode(record);
    if (FavouritePalette::contains(square.column, square.row)) {
        palette.square(square.column, square.row) = square;
    }
}

} // namespace

std::string favouritesFilePath(const std::string& folder) {
    return folder + FavouritesFileName;
}

bool favouritesFileExists(const std::string& path) {
    return workFileExists(path);
}

FavouritePalette defaultFavourites() {
    FavouritePalette palette;
    for (int row = 0; row < PaletteRows; ++row) {
        for (int column = 0; column < PaletteColumns; ++column) {
            palette.square(column, row) = standardSquare(column, row, White);
        }
    }
    return palette;
}

FavouritePalette readFavourites(std::span<const std::uint8_t> bytes) {
    FavouritePalette palette = unnamedSquares();
    // 50 bytes give records at 0 and 24; a third would need 72, so the last 2 bytes are left.
    for (std::size_t at = 0; at + RecordSize <= bytes.size(); at += RecordSize) {
        placeRecord(palette, bytes.subspan(at).first<RecordSize>());
    }
    return palette;
}

// The editor writes 3,120 bytes; anything over the limit is no palette of ours, and reading it
// would only keep the window waiting.
FavouritePalette loadFavourites(const std::string& path) {
    RegularFile file(path);
    if (!file.isOpen() || file.size() > FavouritesFileMax) {
        return readFavourites({});
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.size()));
    const std::optional<std::size_t> read = file.read(bytes);
    // A failed read counts as 0 bytes and a short one passes on just what it got. The unfilled
    // rest of the buffer is zeros, which would decode as black records for square (0, 0).
    return readFavourites(std::span(bytes).first(read.value_or(0)));
}

std::vector<std::uint8_t> favouritesBytes(const FavouritePalette& palette) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(PaletteColumns * PaletteRows * FavouriteSquare::RecordSize);
    for (int row = 0; row < PaletteRows; ++row) {
        for (int column = 0; column < PaletteColumns; ++column) {
            const FavouriteSquare::Record record = palette.square(column, row).encode();
            bytes.insert(bytes.end(), record.begin(), record.end());
        }
    }
    return bytes;
}

FileError storeFavourites(const FavouritePalette& palette, const std::string& path) {
    return writeFileAtomically(path, favouritesBytes(palette));
}

FileError keepEarlierFavourites(const std::string& path) {
    std::error_code ec;
    const fs::path file(path);
    // symlink_status looks at a link itself, as the rename does, so a link whose target is gone is
    // still moved.
    const fs::file_status status = fs::symlink_status(file, ec);
    if (!fs::exists(status) || fs::is_directory(status)) {
        return {};
    }
    // Renaming needs no write permission on the file itself, so a read-only file goes too.
    const std::string earlier = (file.parent_path() / EarlierFavouritesFileName).string();
    if (fileSystem().renameat(AT_FDCWD, path.c_str(), AT_FDCWD, earlier.c_str()) != 0)
        return writeFailure(errno);
    return {};
}

} // namespace quelvara
