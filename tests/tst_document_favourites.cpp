/*
 * Drives the store, load, exists and keep-earlier calls for a palette of favourite colour squares
 * against real files in a temporary folder. The usual path is to write a file, by storing a
 * palette or by joining hand-made records, then load it and compare the whole palette, so a stray
 * change to another square shows too. Expected palettes start from blackPalette() and replace only
 * the squares the file names. init() gives each test function a new folder and path, so no test
 * depends on another's files.
 */
#include "document/favouritesfile.h"
#include "files/filesystem.h"
#include "support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <climits>
#include <csignal>
#include <sys/resource.h>

using namespace quelvara;
using testsupport::fileBytes;
using testsupport::FileSizeLimit;
using testsupport::writeBytes;

namespace {

// The byte array copies the record, so it stays valid after the local one is gone.
QByteArray recordBytes(const FavouriteSquare& square) {
    const FavouriteSquare::Record record = square.encode();
    return QByteArray(reinterpret_cast<const char*>(record.data()), int(record.size()));
}

// The rectangle values match no standard place, so a square that comes back with them can only
// have got them from the file. `left` tells apart two records that name the same square.
FavouriteSquare squareAt(int column, int row, ColorRef color, int left = 7) {
    return FavouriteSquare{left, -3, INT_MAX, INT_MIN, std::int16_t(column), std::int16_t(row),
                           color};
}

// What a reader gives where no record names a square: its standard place, in black.
FavouritePalette blackPalette() {
    // Starting from the defaults keeps each square's standard rectangle; only the colours change.
    FavouritePalette palette = defaultFavourites();
    for (int row = 0; row < PaletteRows; ++row) {
        for (int column = 0; column < PaletteColumns; ++column) {
            palette.square(column, row).color = Black;
        }
    }
    return palette;
}

} // namespace

// Qt Test runs the private slots in the order declared, with init() before each; a slot ending in
// _data supplies the rows of the slot it is named after.
class FavouritesTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void defaultFileLayout();
    void roundTripKeepsEveryField();
    void trailingBytesIgnored();
    void emptyFileGivesBlackSquares();
    void recordPlacedByItsOwnSquare();
    void laterRecordWins();
    void partialPaletteReadsBackAsStored();
    void recordsOutsidePaletteSkipped_data();
    void recordsOutsidePaletteSkipped();
    void readOnlyFileReplaced();
    void failedStoreKeepsOldFile();
    void storeWhereFolderCannotExist();
    void existsAndKeepEarlier();
    void keepEarlierFailureKeepsFile();

private:
    // Replaced by init(): the new folder is made first, then the old one is removed with its
    // contents.
    std::unique_ptr<QTemporaryDir> dir;
    // The same file twice: `path` holds the encoded bytes the tested calls take, `qpath` the
    // toolkit's string for preparing and checking it.
    std::string path;
    QString qpath;
};

void FavouritesTest::init() {
    dir = std::make_unique<QTemporaryDir>();
    // The folder is passed with its closing slash. The check below ties the resulting name to the
    // literal one, and if it fails the test function is not run.
    path = favouritesFilePath(QFile::encodeName(dir->path() + "/").toStdString());
    qpath = QFile::decodeName(path.c_str());
    QCOMPARE(qpath, dir->filePath("Mis Colores.log"));
}

void FavouritesTest::defaultFileLayout() {
    QVERIFY(storeFavourites(systemFileSystem(), defaultFavourites(), path).ok());
    const QByteArray bytes = fileBytes(qpath);
    QCOMPARE(bytes.size(), 130 * 24);
    // Little-endian: four 32-bit numbers 1, 26, 1, 26 (0x1a is 26), then column 0 and row 0 in 16
    // bits each, then the colour in 32.
    QCOMPARE(bytes.left(24).toHex(' '),
             QByteArray("01 00 00 00 1a 00 00 00 01 00 00 00 1a 00 00 00 00 00 00 00 ff ff ff 00"));
    // Squares lie 25 apart starting at 1, so column 12 begins at 12 * 25 + 1 = 301 and row 9 at 9
    // * 25 + 1 = 226.
    const FavouriteSquare last{301, 326, 226, 251, 12, 9, White};
    QCOMPARE(bytes.right(24), recordBytes(last));
    // Row by row: record 14 is column 0 of row 1.
    QCOMPARE(bytes.mid(13 * 24, 24), recordBytes({1, 26, 26, 51, 0, 1, White}));
}

void FavouritesTest::roundTripKeepsEveryField() {
    FavouritePalette palette = defaultFavourites();
    palette.square(0, 0) = squareAt(0, 0, 0x00123456, INT_MAX);
    // All 32 bits set: this equals -1 after loading only if the colour's fourth byte is stored as
    // well.
    palette.square(12, 9).color = -1;
    palette.square(5, 4).left = -77;
    QVERIFY(storeFavourites(systemFileSystem(), palette, path).ok());
    QVERIFY(loadFavourites(systemFileSystem(), path) == palette);
}

void FavouritesTest::trailingBytesIgnored() {
    QVERIFY(storeFavourites(systemFileSystem(), defaultFavourites(), path).ok());
    QFile file(qpath);
    QVERIFY(file.open(QIODevice::Append));
    // A partial record naming square (0, 0) in black would replace it if it were read.
    file.write(QByteArray(5, '\0'));
    // Closing flushes the five bytes. Left in the buffer, they might not be in the file yet when
    // it is loaded, and the check would prove nothing. The file is then 3125 bytes: 130 records
    // and a rest of 5.
    file.close();
    QVERIFY(loadFavourites(systemFileSystem(), path) == defaultFavourites());
}

void FavouritesTest::emptyFileGivesBlackSquares() {
    writeBytes(qpath, {});
    QVERIFY(favouritesFileExists(systemFileSystem(), path));
    QVERIFY(loadFavourites(systemFileSystem(), path) == blackPalette());
    // Black, yet in its standard place: column 4 begins at 4 * 25 + 1 = 101 and row 3 at 3 * 25 +
    // 1 = 76.
    QCOMPARE(loadFavourites(systemFileSystem(), path).square(4, 3),
             (FavouriteSquare{101, 126, 76, 101, 4, 3, Black}));
}

// The only record stands first in the file but names (3, 2), so placing it by its position would
// put it at (0, 0).
void FavouritesTest::recordPlacedByItsOwnSquare() {
    const FavouriteSquare stored = squareAt(3, 2, 0x000000FF);
    writeBytes(qpath, recordBytes(stored));
    FavouritePalette expected = blackPalette();
    expected.square(3, 2) = stored;
    QVERIFY(loadFavourites(systemFileSystem(), path) == expected);
}

void FavouritesTest::laterRecordWins() {
    writeBytes(qpath, recordBytes(squareAt(6, 7, 0x000000FF)) +
                          recordBytes(squareAt(1, 1, 0x0000FF00)) +
                          recordBytes(squareAt(6, 7, 0x00FF0000, 99)));
    const FavouritePalette palette = loadFavourites(systemFileSystem(), path);
    // Both `left` (99, not 7) and the colour come from the third record, so the later one replaces
    // the square whole. The record between them is unaffected.
    QCOMPARE(palette.square(6, 7), squareAt(6, 7, 0x00FF0000, 99));
    QCOMPARE(palette.square(1, 1).color, 0x0000FF00);
}

// Squares a file lacked are stored under their own column and row, so they no longer replace
// square (0, 0) when the file is read back.
void FavouritesTest::partialPaletteReadsBackAsStored() {
    writeBytes(qpath,
               recordBytes(squareAt(0, 0, 0x000000FF)) + recordBytes(squareAt(12, 9, 0x0000FF00)));
    const FavouritePalette partial = loadFavourites(systemFileSystem(), path);
    QCOMPARE(partial.square(0, 0), squareAt(0, 0, 0x000000FF));
    QVERIFY(storeFavourites(systemFileSystem(), partial, path).ok());
    const QByteArray file = fileBytes(qpath);
    QCOMPARE(file.size(), 130 * 24);
    // Record 5 is column 5 of row 0, a square the first file lacked: 5 * 25 + 1 = 126 across, 1
    // down.
    QCOMPARE(file.mid(5 * 24, 24), recordBytes({126, 151, 1, 26, 5, 0, Black}));
    QVERIFY(loadFavourites(systemFileSystem(), path) == partial);
}

void FavouritesTest::recordsOutsidePaletteSkipped_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    // Columns run from 0 to 12 and rows from 0 to 9, so 13 and 10 are the first values past the
    // end.
    QTest::newRow("column 13") << 13 << 0;
    QTest::newRow("row 10") << 0 << 10;
    QTest::newRow("negative column") << -1 << 3;
    QTest::newRow("negative row") << 3 << -1;
    QTest::newRow("most negative") << int(INT16_MIN) << int(INT16_MIN);
}

void FavouritesTest::recordsOutsidePaletteSkipped() {
    QFETCH(int, column);
    QFETCH(int, row);
    // A valid record goes first: the bad one after it must neither undo it nor land on some other
    // square.
    writeBytes(qpath, recordBytes(squareAt(12, 9, 0x000000FF)) +
                          recordBytes(squareAt(column, row, 0x0000FF00)));
    FavouritePalette expected = blackPalette();
    expected.square(12, 9) = squareAt(12, 9, 0x000000FF);
    QVERIFY(loadFavourites(systemFileSystem(), path) == expected);
}

void FavouritesTest::readOnlyFileReplaced() {
    writeBytes(qpath, "old");
    // Without the owner's write bit an ordinary user cannot open this file for writing, so a store
    // that simply did that would fail here.
    QVERIFY(QFile::setPermissions(qpath, QFile::ReadOwner | QFile::ReadGroup));
    QVERIFY(storeFavourites(systemFileSystem(), defaultFavourites(), path).ok());
    QVERIFY(loadFavourites(systemFileSystem(), path) == defaultFavourites());
    QCOMPARE(fileBytes(qpath).size(), 130 * 24);
}

void FavouritesTest::failedStoreKeepsOldFile() {
    FavouritePalette old = defaultFavourites();
    old.square(2, 2).color = 0x00ABCDEF;
    QVERIFY(storeFavourites(systemFileSystem(), old, path).ok());
    const QByteArray before = fileBytes(qpath);
    FileError error;
    {
        // The whole file takes 3120 bytes, so the limit strikes after 41 records and part of the
        // next. SIGXFSZ is ignored, so the write returns EFBIG instead of ending the test. The
        // block lifts the limit again before the checks.
        const FileSizeLimit limit(1000);
        error = storeFavourites(systemFileSystem(), defaultFavourites(), path);
    }
    QCOMPARE(error.number(), failedAt(FileStep::Write, EFBIG).number());
    QCOMPARE(fileBytes(qpath), before);
    // Hidden entries are listed too, so a half-written helper file with a leading dot would show.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"Mis Colores.log"});
}

// A regular file where the folder should be: no permissions involved, so it fails as root too.
void FavouritesTest::storeWhereFolderCannotExist() {
    writeBytes(dir->filePath("carpeta"), "x");
    const std::string inside =
        favouritesFilePath(QFile::encodeName(dir->filePath("carpeta/")).toStdString());
    const FileError error = storeFavourites(systemFileSystem(), defaultFavourites(), inside);
    QCOMPARE(QString::fromStdString(fileErrorMessage(error)),
             QStringLiteral("Err:  52 Bad file name or number"));
    // Loading from a place that cannot exist gives the same palette as an empty file, with no
    // error of its own.
    QVERIFY(!favouritesFileExists(systemFileSystem(), inside));
    QVERIFY(loadFavourites(systemFileSystem(), inside) == blackPalette());
}

void FavouritesTest::existsAndKeepEarlier() {
    const QString earlier = dir->filePath("Mis Colores anterior.log");
    QVERIFY(!favouritesFileExists(systemFileSystem(), path));
    QVERIFY(keepEarlierFavourites(systemFileSystem(), path).ok()); // nothing there: no error
    QVERIFY(!favouritesFileExists(systemFileSystem(), path + "?"));
    QVERIFY(!QFile::exists(earlier));

    // The file goes aside whole, over an earlier one, read-only or not.
    writeBytes(earlier, "old");
    writeBytes(qpath, "x");
    QVERIFY(QFile::setPermissions(qpath, QFile::ReadOwner));
    QVERIFY(favouritesFileExists(systemFileSystem(), path));
    // The old content "old" must give way to "x", which shows which of the two files survived.
    QVERIFY(keepEarlierFavourites(systemFileSystem(), path).ok());
    QVERIFY(!QFile::exists(qpath));
    QFile kept(earlier);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("x"));

    // A folder of that name counts as existing and is left alone.
    QVERIFY(QDir().mkdir(qpath));
    QVERIFY(favouritesFileExists(systemFileSystem(), path));
    // Success here does not mean something was moved: with a folder at `path`, the call reports no
    // error and does nothing to it.
    QVERIFY(keepEarlierFavourites(systemFileSystem(), path).ok());
    QVERIFY(QFileInfo(qpath).isDir());
}

// A full folder where the earlier file goes cannot be replaced: an error, and the file stays.
void FavouritesTest::keepEarlierFailureKeepsFile() {
    const QString earlier = dir->filePath("Mis Colores anterior.log");
    QVERIFY(QDir().mkdir(earlier));
    writeBytes(earlier + "/dentro", "y");
    writeBytes(qpath, "x");
    const FileError error = keepEarlierFavourites(systemFileSystem(), path);
    QVERIFY(!error.ok());
    QVERIFY(QString::fromStdString(fileErrorMessage(error)).startsWith("Err: "));
    QVERIFY(QFileInfo(qpath).isFile());
}

// No application object is created. The class is defined in this source file, so its moc output
// has to be included after it.
QTEST_APPLESS_MAIN(FavouritesTest)
#include "tst_document_favourites.moc"
