/*
 * Checks how a timetable is written to and read from its file: 436-byte records, one for each
 * cell, row by row, the first of which also sets the table's size and lines. Some tests encode and
 * decode in memory; others save and load in a temporary folder. The damage tests alter the bytes
 * of a valid file, decode the result and encode the table again, so one byte comparison covers
 * every cell. A read that fails must leave the caller's table as it was.
 */
#include "document/cellrecord.h"
#include "document/littleendian.h"
#include "document/pathrules.h"
#include "document/timetable.h"
#include "document/workfile.h"
#include "document/workfileio.h"
#include "files/filesystem.h"
#include "support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

using namespace quelvara;
using testsupport::fileBytes;
using testsupport::namedTable;
using testsupport::toBytes;
using testsupport::writeBytes;

// Lets the enum be a column of a test's data table. The macro has to stand outside any namespace
// and before the first such use.
Q_DECLARE_METATYPE(quelvara::WorkFileRead)

namespace {

// A view, not a copy: the byte array must outlive the span and stay unchanged meanwhile.
std::span<const std::uint8_t> spanOf(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())};
}

QByteArray recordBytes(const Cell& cell) {
    const CellRecord record = encodeCell(cell);
    return QByteArray(reinterpret_cast<const char*>(record.data()), qsizetype(record.size()));
}

// mid() clips at the end of the array, so an index past the last record gives an empty result, not
// an error.
QByteArray recordOf(const QByteArray& file, int index) {
    return file.mid(index * qsizetype(CellRecordSize), qsizetype(CellRecordSize));
}

void setInt16(QByteArray& file, qsizetype offset, std::int16_t value) {
    // data() first detaches the array from any other that shares its bytes, so a changed copy of a
    // valid file leaves that file intact.
    std::span<std::uint8_t> out(reinterpret_cast<std::uint8_t*>(file.data()),
                                std::size_t(file.size()));
    writeInt16(out, std::size_t(offset), value);
}

// A failed check returns from this helper only: the failure is recorded, but the calling test goes
// on.
void compareTables(const Timetable& actual, const Timetable& expected) {
    QCOMPARE(actual.columnCount(), expected.columnCount());
    QCOMPARE(actual.rowCount(), expected.rowCount());
    QCOMPARE(actual.cellWidth(), expected.cellWidth());
    QCOMPARE(actual.cellHeight(), expected.cellHeight());
    QCOMPARE(actual.lineColor, expected.lineColor);
    QCOMPARE(actual.lineThickness, expected.lineThickness);
    // Once the column and row counts agree, both lists have the same length, so the index is in
    // range for `actual` too.
    for (std::size_t i = 0; i < expected.cells().size(); ++i) {
        QVERIFY2(actual.cells()[i] == expected.cells()[i], qPrintable(QString::number(i)));
    }
}

// The worked example: a new 1 x 1 table whose cell says Lunes.
QByteArray lunesRecord() {
    QByteArray r(qsizetype(CellRecordSize), '\0');
    // Replaces as many bytes as it puts in, so the record keeps its length and whatever is not put
    // stays zero.
    const auto put = [&r](int offset, const char* hex) {
        const QByteArray bytes = QByteArray::fromHex(hex);
        r.replace(offset, bytes.size(), bytes);
    };
    // Little-endian: D5030000 is 0x3D5 = 981 and 13020000 is 0x213 = 531. The column is the 16-bit
    // number at offset 16.
    put(0, "01000000"
           "01000000"
           "D5030000"
           "13020000"
           "0000"
           "0000"
           "FFFFFF00"
           "00000000");
    // The font name has the 100 bytes from 28 to 127 and the text the 274 bytes from 150 to 423.
    // Each ends at a zero byte, and the rest of its field is zero.
    put(28, "54696D6573204E657720526F6D616E00");
    put(128, "0A00");
    put(150, "4C756E657300");
    // These 12 bytes end the record at 424 + 12 = 436. The table's column count is at 426 and its
    // row count at 428.
    put(424, "8300"
             "0100"
             "0100"
             "0100"
             "00000000");
    return r;
}

// Lists hidden entries as well, so a temporary file left by a save would appear.
QStringList folderEntries(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Another writer appends to the file as soon as the reader has opened it.
class GrowingFileSystem : public PosixFileSystem {
public:
    GrowingFileSystem(QString path, QByteArray extra) : path(std::move(path)), extra(extra) {}
    int fstat(int fd, struct stat* status) override {
        // The order matters: the status is taken first and the file grows after it, so the reader
        // is told the old size while the file already holds more. Each further call would append
        // `extra` again.
        const int result = PosixFileSystem::fstat(fd, status);
        QFile file(path);
        if (file.open(QIODevice::Append))
            file.write(extra);
        return result;
    }

private:
    QString path;
    QByteArray extra;
};

} // namespace

class WorkFileTest : public QObject {
    Q_OBJECT

private slots:
    void pathRules();
    void savesTheWorkedExample();
    void savesTheLargestTableInRowOrder();
    void secondSaveReplacesTheFirst();
    void replacesAReadOnlyFile();
    void longestTextAndStoredValuesSurvive();
    void firstRecordCarriesTheLinesInEffect();
    void readsDamagedFiles_data();
    void readsDamagedFiles();
    void refusesWhatCannotBeRead();
    void readsOnlyWhatWasThereWhenOpened();
};

void WorkFileTest::pathRules() {
    QCOMPARE(workFilePath("/datos/Quelvara/", "semana"), std::string("/datos/Quelvara/semana.log"));
    // The extension is added even to a name that already ends in it.
    QCOMPARE(workFilePath("/d/", "semana.log"), std::string("/d/semana.log.log"));
    QCOMPARE(workFilePath("/d/", "  "), std::string("/d/  .log"));
    // A name is the file name as typed, in any script: "Горарій".
    QCOMPARE(workFilePath("/d/", "\xD0\x93\xD0\xBE\xD1\x80\xD0\xB0\xD1\x80\xD1\x96\xD0\xB9"),
             std::string("/d/\xD0\x93\xD0\xBE\xD1\x80\xD0\xB0\xD1\x80\xD1\x96\xD0\xB9.log"));
    // 255 characters are kept, however many bytes each takes, and none is cut in two.
    QCOMPARE(cutWorkName(std::string(300, 'x')), std::string(255, 'x'));
    std::string mixed;
    for (int i = 0; i < 150; ++i)
        mixed += "\xD0\x93\xF0\x9F\x93\x85"; // "Г" and a calendar sign: 2 and 4 bytes
    const std::string kept = cutWorkName(mixed);
    // Each round adds two characters in 6 bytes, so 255 characters are 127 rounds and one more
    // two-byte letter: 127 * 6 + 2 = 764 bytes. Counting UTF-16 units, of which the calendar sign
    // takes two, would stop after 85 rounds.
    QCOMPARE(kept.size(), std::size_t(127 * 6 + 2));
    QVERIFY(mixed.starts_with(kept));

    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    QVERIFY(!workFileExists(systemFileSystem(), workFilePath(folder, "semana")));
    // A folder counts as existing, since its name is just as taken.
    QVERIFY(QDir(dir.path()).mkdir("carpeta.log"));
    QVERIFY(workFileExists(systemFileSystem(), workFilePath(folder, "carpeta")));
    writeBytes(dir.filePath("se*ana.log"), "x");
    writeBytes(dir.filePath("se?ana.log"), "x");
    // Both files were just created, so it is the wildcard in the name that makes the answer no.
    QVERIFY(!workFileExists(systemFileSystem(), workFilePath(folder, "se*ana")));
    QVERIFY(!workFileExists(systemFileSystem(), workFilePath(folder, "se?ana")));
    writeBytes(dir.filePath("semana.log"), "");
    QVERIFY(workFileExists(systemFileSystem(), workFilePath(folder, "semana")));
}

void WorkFileTest::savesTheWorkedExample() {
    Timetable table;
    table.createTimetable(1, 1, Black, 1);
    table.cellAt(0, 0).text = "Lunes";
    QTemporaryDir dir;
    const QString path = dir.filePath("lunes.log");
    QVERIFY(saveWorkFile(systemFileSystem(), path.toStdString(), table).ok());
    // Comparing as hex makes a failure show the bytes that differ.
    QCOMPARE(fileBytes(path).toHex(' '), lunesRecord().toHex(' '));
    QCOMPARE(folderEntries(dir), QStringList{"lunes.log"});
}

void WorkFileTest::savesTheLargestTableInRowOrder() {
    const Timetable table = namedTable(MaxColumns, MaxRows);
    const QByteArray file = toBytes(encodeWorkFile(table));
    // 53 columns by 21 rows are 1113 cells, and 1113 * 436 = 485268.
    QCOMPARE(file.size(), 485268);
    // The indices are the ends of the file and the turn of a row: record 52 is the last cell of
    // row 0, 53 the first of row 1, and 1112 is column 52 of row 20.
    for (int k : {0, 1, 52, 53, 1112}) {
        const QByteArray record = recordOf(file, k);
        const Cell cell = decodeCell(std::span<const std::uint8_t, CellRecordSize>(
            reinterpret_cast<const std::uint8_t*>(record.constData()), CellRecordSize));
        QCOMPARE(cell.column, k % MaxColumns);
        QCOMPARE(cell.row, k / MaxColumns);
    }
}

void WorkFileTest::secondSaveReplacesTheFirst() {
    QTemporaryDir dir;
    const QString path = dir.filePath("semana.log");
    QVERIFY(
        saveWorkFile(systemFileSystem(), path.toStdString(), namedTable(MaxColumns, MaxRows)).ok());
    // Two records, 872 bytes, over a file of 485268: any tail of the first save would show in the
    // comparison.
    const Timetable small = namedTable(2, 1);
    QVERIFY(saveWorkFile(systemFileSystem(), path.toStdString(), small).ok());
    QCOMPARE(fileBytes(path), toBytes(encodeWorkFile(small)));
    QCOMPARE(folderEntries(dir), QStringList{"semana.log"});
}

// Replaced even as root, where the mode refuses nothing: the outcome is the same either way.
void WorkFileTest::replacesAReadOnlyFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("semana.log");
    writeBytes(path, "old");
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
    const Timetable table = namedTable(3, 2);
    QVERIFY(saveWorkFile(systemFileSystem(), path.toStdString(), table).ok());
    QCOMPARE(fileBytes(path), toBytes(encodeWorkFile(table)));
    // The old file's mode is not carried over: its owner could not write to it, but can write to
    // the new one.
    QVERIFY(QFile::permissions(path) & QFile::WriteOwner);
}

void WorkFileTest::longestTextAndStoredValuesSurvive() {
    Timetable table = namedTable(3, 2);
    Cell& cell = table.cellAt(2, 1);
    // 0xE9 repeated is not valid UTF-8, so this also shows that the text passes through as bytes,
    // without conversion.
    cell.text = std::string(CellTextMax, '\xE9');
    cell.format.fontName = std::string(FontNameMax, 'F');
    // Stored rectangles and table copies are kept as they are, even when they disagree with
    // the table.
    cell.left = -7;
    cell.right = 5000;
    cell.tableColumns = 40;
    cell.tableLineColor = rgb(1, 2, 3);
    QTemporaryDir dir;
    const QString path = dir.filePath("semana.log");
    QVERIFY(saveWorkFile(systemFileSystem(), path.toStdString(), table).ok());
    const QByteArray file = fileBytes(path);
    // Cell (2, 1) of a table three columns wide is record 1 * 3 + 2 = 5. The last byte of its text
    // field stays zero even with the longest text, so the text is still terminated.
    QCOMPARE(file.at(5 * qsizetype(CellRecordSize) + 423), '\0');

    Timetable read;
    QCOMPARE(loadWorkFile(systemFileSystem(), path.toStdString(), read), WorkFileRead::Read);
    compareTables(read, table);
}

// Lines changed after the cells were made (a cancelled "Nuevo") go into the record the table is
// rebuilt from; the other records keep their cells' copies.
void WorkFileTest::firstRecordCarriesTheLinesInEffect() {
    Timetable table = namedTable(3, 2);
    const QByteArray unchanged = toBytes(encodeWorkFile(table));
    table.lineThickness = 7;
    table.lineColor = rgb(200, 0, 0);
    const QByteArray file = toBytes(encodeWorkFile(table));

    // The expected record is the cell as it stands, except for the two line values, which come
    // from the table. The thickness in the cell's own copy is still 3.
    Cell first = table.cellAt(0, 0);
    first.tableLineThickness = 7;
    first.tableLineColor = rgb(200, 0, 0);
    QCOMPARE(recordOf(file, 0).toHex(), recordBytes(first).toHex());
    // Everything after the first 436 bytes must equal the file encoded before the lines changed.
    QCOMPARE(file.mid(436).toHex(), unchanged.mid(436).toHex());

    Timetable read;
    QCOMPARE(decodeWorkFile(spanOf(file), read), WorkFileRead::Read);
    QCOMPARE(read.lineThickness, 7);
    QCOMPARE(read.lineColor, rgb(200, 0, 0));
}

void WorkFileTest::readsDamagedFiles_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<WorkFileRead>("outcome");
    QTest::addColumn<QByteArray>("expected"); // the file of the table it reads as

    const Timetable table = namedTable(3, 2);
    const QByteArray valid = toBytes(encodeWorkFile(table));
    const auto read = WorkFileRead::Read;
    QTest::newRow("valid") << valid << read << valid;
    // The last byte is no whole record and is dropped. The first record still sets a 3 x 2 table,
    // so the other five cells are empty, and an empty cell is written as 436 zero bytes.
    QTest::newRow("437 bytes") << valid.left(436) + valid.mid(436, 1) << read
                               << valid.left(436) + QByteArray(5 * 436, '\0');
    QTest::newRow("one extra byte") << valid + 'x' << read << valid;

    // Record 0 stays in front because the first record sets the table's size; the others follow
    // from 5 down to 1.
    QByteArray reversed = recordOf(valid, 0);
    for (int k = 5; k >= 1; --k)
        reversed += recordOf(valid, k);
    QTest::newRow("another order") << reversed << read << valid;

    // In place for a while, then out of order: the records already in place stay, and the rest
    // are placed one by one, across several reads.
    const QByteArray largest = toBytes(encodeWorkFile(namedTable(MaxColumns, MaxRows)));
    // Records 0 to 499 are in place; the other 613 follow from 1112 down to 500.
    QByteArray halfReversed = largest.left(500 * 436);
    for (int k = MaxColumns * MaxRows - 1; k >= 500; --k)
        halfReversed += recordOf(largest, k);
    QTest::newRow("largest, half reversed") << halfReversed << read << largest;

    // Added as a seventh record that names (1, 0) again. It must replace record 1, at offset 436,
    // and leave the table's size alone.
    Cell changed = table.cellAt(1, 0);
    changed.text = "later";
    QByteArray expectedLater = valid;
    expectedLater.replace(436, 436, recordBytes(changed));
    QTest::newRow("later record wins") << valid + recordBytes(changed) << read << expectedLater;

    QTest::newRow("fewer records")
        << valid.left(2 * 436) << read << valid.left(2 * 436) + QByteArray(4 * 436, '\0');

    Cell outside = table.cellAt(0, 1);
    outside.text = "nowhere";
    // Each row is one step past an edge of the 3 x 2 table. A record from there is dropped and the
    // file still reads as valid.
    for (auto [name, column, row] :
         {std::tuple{"column 3", 3, 0}, {"row 2", 0, 2}, {"column -1", -1, 0}, {"row -1", 0, -1}}) {
        outside.column = std::int16_t(column);
        outside.row = std::int16_t(row);
        QTest::newRow(name) << valid + recordBytes(outside) << read << valid;
    }

    // The first record only sets the table; the cell it names lies outside, so cell (0, 0) is
    // empty. Its record, written again, still carries the table, so the file reads back.
    QByteArray firstOutside = valid;
    // Offset 16 is the cell's own column; 9 lies outside a table three columns wide.
    setInt16(firstOutside, 16, 9);
    Cell emptyFirst;
    emptyFirst.tableColumns = table.columnCount();
    emptyFirst.tableRows = table.rowCount();
    emptyFirst.tableLineThickness = table.lineThickness;
    emptyFirst.tableLineColor = table.lineColor;
    QTest::newRow("first record outside")
        << firstOutside << read << recordBytes(emptyFirst) + valid.mid(436);

    QByteArray unterminated = recordOf(valid, 0);
    // Fills the font name and text fields to their last byte, with no zero to stop at. The reader
    // must cut each at its longest allowed length instead of running on into the next field.
    unterminated.replace(28, 100, QByteArray(100, 'F'));
    unterminated.replace(150, 274, QByteArray(274, 'T'));
    Cell cut = table.cellAt(0, 0);
    cut.format.fontName = std::string(FontNameMax, 'F');
    cut.text = std::string(CellTextMax, 'T');
    QTest::newRow("no terminators")
        << unterminated + valid.mid(436) << read << recordBytes(cut) + valid.mid(436);

    QTest::newRow("empty") << QByteArray() << WorkFileRead::NoRecord << QByteArray();
    // One byte short of a record, so nothing in it is used, not even the table's size.
    QTest::newRow("435 bytes") << valid.left(435) << WorkFileRead::NoRecord << QByteArray();
    // A table may have 1 to 53 columns and 1 to 21 rows; the values include those next to each
    // end. Six good records do not help when the first gives a count out of range.
    for (auto [name, offset, value] : {std::tuple{"0 columns", 426, 0},
                                       {"54 columns", 426, 54},
                                       {"-1 columns", 426, -1},
                                       {"0 rows", 428, 0},
                                       {"22 rows", 428, 22},
                                       {"-32768 rows", 428, -32768}}) {
        QByteArray badCounts = valid;
        setInt16(badCounts, offset, std::int16_t(value));
        QTest::newRow(name) << badCounts << WorkFileRead::BadCounts << QByteArray();
    }
}

void WorkFileTest::readsDamagedFiles() {
    QFETCH(QByteArray, file);
    QFETCH(WorkFileRead, outcome);
    QFETCH(QByteArray, expected);

    // A size and a text that no input file has, so a failed read that had touched the table would
    // be noticed.
    Timetable before = namedTable(5, 4);
    before.cellAt(4, 3).text = "kept";
    Timetable table = before;
    QCOMPARE(decodeWorkFile(spanOf(file), table), outcome);
    if (outcome != WorkFileRead::Read) {
        compareTables(table, before);
        return;
    }
    // The table read, written out again, gives the expected file: every cell in its place.
    QCOMPARE(toBytes(encodeWorkFile(table)).toHex(), expected.toHex());
    // Safe to decode straight from the input only because failed reads have returned above: a file
    // that was read holds at least one whole record.
    const Cell first = decodeCell(std::span<const std::uint8_t, CellRecordSize>(
        reinterpret_cast<const std::uint8_t*>(file.constData()), CellRecordSize));
    QCOMPARE(table.columnCount(), first.tableColumns);
    QCOMPARE(table.rowCount(), first.tableRows);
    // The width is worked out from the column count by whole-number division, not taken from the
    // stored rectangles.
    QCOMPARE(table.cellWidth(), TableAreaWidth / first.tableColumns);
    QCOMPARE(table.lineThickness, first.tableLineThickness);
    QCOMPARE(table.lineColor, first.tableLineColor);
}

void WorkFileTest::refusesWhatCannotBeRead() {
    QTemporaryDir dir;
    const Timetable before = namedTable(2, 2);
    // One table goes through all four failed loads, so the comparison at the end covers every one
    // of them.
    Timetable table = before;
    QCOMPARE(loadWorkFile(systemFileSystem(), dir.filePath("none.log").toStdString(), table),
             WorkFileRead::Unreadable);
    QVERIFY(QDir(dir.path()).mkdir("carpeta.log"));
    QCOMPARE(loadWorkFile(systemFileSystem(), dir.filePath("carpeta.log").toStdString(), table),
             WorkFileRead::Unreadable);
    // The file opens but holds no whole record, which is reported differently from a file that
    // cannot be read.
    writeBytes(dir.filePath("vacio.log"), "");
    QCOMPARE(loadWorkFile(systemFileSystem(), dir.filePath("vacio.log").toStdString(), table),
             WorkFileRead::NoRecord);
    // A wildcard names no file, even where one of that name exists.
    writeBytes(dir.filePath("se*ana.log"), toBytes(encodeWorkFile(namedTable(1, 1))));
    QCOMPARE(loadWorkFile(systemFileSystem(), dir.filePath("se*ana.log").toStdString(), table),
             WorkFileRead::Unreadable);
    compareTables(table, before);
}

// Records written after the open are not read: their cell keeps what the file held then.
void WorkFileTest::readsOnlyWhatWasThereWhenOpened() {
    QTemporaryDir dir;
    const QString path = dir.filePath("semana.log");
    const Timetable stored = namedTable(3, 2);
    writeBytes(path, toBytes(encodeWorkFile(stored)));
    // Its one record names cell (0, 0), so if it were read, "escrito luego" would replace that
    // cell's text.
    Timetable later = namedTable(1, 1);
    later.cellAt(0, 0).text = "escrito luego";
    GrowingFileSystem growing(path, toBytes(encodeWorkFile(later)));
    Timetable table;
    QCOMPARE(loadWorkFile(growing, QFile::encodeName(path).toStdString(), table),
             WorkFileRead::Read);
    // Proves that the file did grow during the load; otherwise the comparison below would pass
    // without testing anything.
    QVERIFY(fileBytes(path).size() > toBytes(encodeWorkFile(stored)).size());
    compareTables(table, stored);
}

QTEST_GUILESS_MAIN(WorkFileTest)
#include "tst_document_workfile.moc"
