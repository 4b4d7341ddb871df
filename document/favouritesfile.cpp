/*
 * Turns the favourite colour squares into bytes and back, and loads, stores and sets aside the
 * file that holds them. Reading starts from a full black grid and lays each record over the square
 * whose column and row it names, so short or damaged input still gives a complete palette. Storing
 * encodes the whole grid first and then hands the bytes to the atomic writer. File access goes
 * through the FileSystem passed in.
 */
#include "document/favouritesfile.h"

#include "document/pathrules.h"
#include "files/atomicfile.h"
#include "files/filesystem.h"
#include "files/regularfile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace quelvara {

namespace {

FavouriteSquare standardSquare(int column, int row, ColorRef color) {
    FavouriteSquare square;
    // Neighbours share an edge: column 2 spans 51 to 76 and column 3 starts at 76.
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

void placeRecord(FavouritePalette& palette, std::span<const std::uint8_t, RecordSize> record) {
    const FavouriteSquare square = FavouriteSquare::decode(record);
    // The position comes from the file, so it is checked before it serves as an index; a record
    // naming column 13 is dropped. When two records name the same square, the later one wins.
    if (FavouritePalette::contains(square.column, square.row)) {
        palette.square(square.column, square.row) = square;
    }
}

} // namespace

std::string favouritesFilePath(const std::string& folder) {
    return folder + FavouritesFileName;
}

bool favouritesFileExists(FileSystem& system, const std::string& path) {
    return workFileExists(system, path);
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
    // An incomplete record at the end is ignored: with 24-byte records, 50 bytes give two records
    // and the last 2 bytes are left out. The condition also guarantees the full record that
    // first() requires.
    for (std::size_t at = 0; at + RecordSize <= bytes.size(); at += RecordSize) {
        placeRecord(palette, bytes.subspan(at).first<RecordSize>());
    }
    return palette;
}

// The editor writes 3,120 bytes; anything over the limit is no palette of ours, and reading it
// would only keep the window waiting.
FavouritePalette loadFavourites(FileSystem& system, const std::string& path) {
    RegularFile file(system, path);
    // The size is checked before the buffer is allocated. A file that can't be opened gives the
    // black grid, not the white one of defaultFavourites.
    if (!file.isOpen() || file.size() > FavouritesFileMax) {
        return readFavourites({});
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.size()));
    const std::optional<std::size_t> read = file.read(bytes);
    // Only the bytes really read are decoded; a failed read counts as none.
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

FileError storeFavourites(FileSystem& system, const FavouritePalette& palette,
                          const std::string& path) {
    return writeFileAtomically(system, path, favouritesBytes(palette));
}

FileError keepEarlierFavourites(FileSystem& system, const std::string& path) {
    struct stat status {};
    // The link itself is examined, not its target. Any failure of this call, not just an absent
    // file, ends here with an empty FileError.
    if (system.fstatat(AT_FDCWD, path.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        S_ISDIR(status.st_mode)) {
        return {};
    }
    // Renaming needs no write permission on the file itself, so a read-only file goes too.
    const std::size_t slash = path.rfind('/');
    // The slash stays in the folder part; a bare file name gives an empty one, so the new name is
    // relative too.
    const std::string folder =
        slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string earlier = folder + EarlierFavouritesFileName;
    if (system.renameat(AT_FDCWD, path.c_str(), AT_FDCWD, earlier.c_str()) != 0)
        return failedAt(FileStep::Rename, errno);
    return {};
}

} // namespace quelvara
