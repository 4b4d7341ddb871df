#include "document/favouritesfile.h"

#include "document/atomicfile.h"
#include "document/pathrules.h"

#include <filesystem>
#include <fstream>

namespace quelvara {

namespace fs = std::filesystem;

namespace {

FavouriteSquare standardSquare(int column, int row) {
    FavouriteSquare square;
    square.left = SquareSize * column + 1;
    square.right = SquareSize * column + SquareSize + 1;
    square.top = SquareSize * row + 1;
    square.bottom = SquareSize * row + SquareSize + 1;
    square.column = static_cast<std::int16_t>(column);
    square.row = static_cast<std::int16_t>(row);
    square.color = White;
    return square;
}

constexpr std::size_t RecordSize = FavouriteSquare::RecordSize;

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
            palette.square(column, row) = standardSquare(column, row);
        }
    }
    return palette;
}

FavouritePalette readFavourites(std::span<const std::uint8_t> bytes) {
    FavouritePalette palette;
    for (std::size_t at = 0; at + RecordSize <= bytes.size(); at += RecordSize) {
        placeRecord(palette, bytes.subspan(at).first<RecordSize>());
    }
    return palette;
}

// Record by record: the file may be any size.
FavouritePalette loadFavourites(const std::string& path) {
    FavouritePalette palette;
    std::ifstream in(fs::path(path), std::ios::binary);
    FavouriteSquare::Record record{};
    while (in.read(reinterpret_cast<char*>(record.data()), RecordSize)) {
        placeRecord(palette, record);
    }
    return palette;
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

void removeFavouritesFile(const std::string& path) {
    std::error_code ec;
    const fs::path file(path);
    // Deleting needs no write permission on the file itself, so a read-only file goes too.
    if (fs::is_directory(fs::symlink_status(file, ec))) {
        return;
    }
    fs::remove(file, ec);
}

} // namespace quelvara
