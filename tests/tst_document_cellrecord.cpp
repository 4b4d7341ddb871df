/*
 * Pins down the fixed 436-byte record that holds one table cell, in both directions. One test
 * compares a whole record with literal bytes, another finds each field at its offset, and the rest
 * send cells or hand-made text fields through encodeCell and decodeCell. Numbers are stored with
 * the low byte first, and the two texts sit in zero-padded fields of 100 and 274 bytes whose last
 * byte is kept for a terminator. The literal offsets and widths are repeated here on purpose:
 * deriving them from the encoder would let a layout change pass unnoticed.
 */
#include "document/cellrecord.h"
#include "document/timetable.h"

#include <QtTest>

using namespace quelvara;

namespace {

QByteArray bytesOf(const CellRecord& record) {
    return QByteArray(reinterpret_cast<const char*>(record.data()), int(record.size()));
}

// The input must hold at least a full record, since copy_n reads record.size() bytes without
// checking. Callers pass records made by encodeCell, with text fields swapped for others of equal
// length.
CellRecord recordOf(const QByteArray& bytes) {
    CellRecord record{};
    std::copy_n(bytes.begin(), record.size(), record.begin());
    return record;
}

// Every field set to a value that differs from its neighbours in every byte.
Cell distinctCell() {
    // The numeric bytes count up in record order, from 01 in left to 3e in tableLineColor. With
    // the low byte first, 0x04030201 is stored as 01 02 03 04, so a swapped field, a shifted
    // offset or a reversed byte order changes the result.
    Cell cell;
    cell.left = 0x04030201;
    cell.top = 0x08070605;
    cell.right = 0x0C0B0A09;
    cell.bottom = 0x100F0E0D;
    cell.column = 0x1211;
    cell.row = 0x1413;
    cell.format.backColor = 0x18171615;
    cell.format.textColor = 0x1C1B1A19;
    cell.format.fontName = "Font";
    cell.format.fontSize = 0x1E1D;
    cell.format.bold = 0x2221201F;
    cell.format.italic = 0x26252423;
    cell.format.underline = 0x2A292827;
    cell.format.strikeOut = 0x2E2D2C2B;
    cell.format.leading = 0x3231302F;
    cell.text = "Text";
    cell.alignment = 0x3433;
    cell.tableColumns = 0x3635;
    cell.tableRows = 0x3837;
    cell.tableLineThickness = 0x3A39;
    cell.tableLineColor = 0x3E3D3C3B;
    return cell;
}

} // namespace

namespace quelvara {
// Lets a failing comparison show which field differs.
char* toString(const Cell& c) {
    // Each arg call fills the lowest-numbered marker still left, so the calls must stay in the
    // order of the numbers. The texts are read as Latin-1 with an explicit length, which turns
    // each byte into one character and does not stop at a zero byte.
    const QString s =
        QStringLiteral("rect(%1,%2,%3,%4) pos(%5,%6) colours(%7,%8) font(%9,%10) flags(%11,%12,%13,"
                       "%14,%15) text(%16) align %17 table(%18,%19,%20,%21)")
            .arg(c.left)
            .arg(c.top)
            .arg(c.right)
            .arg(c.bottom)
            .arg(c.column)
            .arg(c.row)
            .arg(c.format.backColor)
            .arg(c.format.textColor)
            .arg(QString::fromLatin1(c.format.fontName.data(), qsizetype(c.format.fontName.size())))
            .arg(c.format.fontSize)
            .arg(c.format.bold)
            .arg(c.format.italic)
            .arg(c.format.underline)
            .arg(c.format.strikeOut)
            .arg(c.format.leading)
            .arg(QString::fromLatin1(c.text.data(), qsizetype(c.text.size())))
            .arg(c.alignment)
            .arg(c.tableColumns)
            .arg(c.tableRows)
            .arg(c.tableLineThickness)
            .arg(c.tableLineColor);
    // Qt Test frees the returned text with delete[], so it has to be a qstrdup copy and not a
    // pointer into the temporary byte array.
    return qstrdup(s.toUtf8().constData());
}
} // namespace quelvara

// Lets a Cell travel through a test data column, as roundTrip_data and QFETCH need.
Q_DECLARE_METATYPE(Cell)

class CellRecordTest : public QObject {
    Q_OBJECT

private slots:
    void newTableWithLunes();
    void fieldOffsets_data();
    void fieldOffsets();
    void roundTrip_data();
    void roundTrip();
    void encodeCutsTexts_data();
    void encodeCutsTexts();
    void decodeTexts_data();
    void decodeTexts();
};

// Compares a complete record with bytes written out by hand, so an error made alike in encoding
// and decoding, which a round trip would hide, still shows.
void CellRecordTest::newTableWithLunes() {
    Timetable table;
    table.createTimetable(1, 1, Black, 1);
    table.cellAt(0, 0).text = "Lunes";

    // The fields run left, top, right, bottom, column, row, back colour, text colour. For example
    // d5030000 is 0x3d5, so the right edge of the single cell is 981, and 13020000 puts the bottom
    // at 531.
    QByteArray expected = QByteArray::fromHex("01000000"
                                              "01000000"
                                              "d5030000"
                                              "13020000"
                                              "0000"
                                              "0000"
                                              "ffffff00"
                                              "00000000");
    expected += QByteArray("Times New Roman").leftJustified(100, '\0');
    // Font size 10 in two bytes, followed by the five four-byte fields from bold to leading, all
    // zero in a new cell.
    expected += QByteArray::fromHex("0a00");
    expected += QByteArray(20, '\0');
    expected += QByteArray("Lunes").leftJustified(274, '\0');
    // Alignment 0x83, then one column, one row and line thickness 1 in two bytes each, and last
    // the black line colour in four.
    expected += QByteArray::fromHex("8300"
                                    "0100"
                                    "0100"
                                    "0100"
                                    "00000000");
    QCOMPARE(expected.size(), int(CellRecordSize));
    QCOMPARE(bytesOf(encodeCell(table.cellAt(0, 0))), expected);
}

// Each offset is the one before plus that field's width: the font name at 28 takes 100 bytes, so
// the size is at 128, and the text at 150 takes 274, so the alignment is at 424.
void CellRecordTest::fieldOffsets_data() {
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("left") << 0 << QByteArray::fromHex("01020304");
    QTest::newRow("top") << 4 << QByteArray::fromHex("05060708");
    QTest::newRow("right") << 8 << QByteArray::fromHex("090a0b0c");
    QTest::newRow("bottom") << 12 << QByteArray::fromHex("0d0e0f10");
    QTest::newRow("column") << 16 << QByteArray::fromHex("1112");
    QTest::newRow("row") << 18 << QByteArray::fromHex("1314");
    QTest::newRow("backColor") << 20 << QByteArray::fromHex("15161718");
    QTest::newRow("textColor") << 24 << QByteArray::fromHex("191a1b1c");
    // The explicit length of 5 takes in the zero after the name, so the terminator is checked too.
    QTest::newRow("fontName") << 28 << QByteArray("Font\0", 5);
    QTest::newRow("fontSize") << 128 << QByteArray::fromHex("1d1e");
    QTest::newRow("bold") << 130 << QByteArray::fromHex("1f202122");
    QTest::newRow("italic") << 134 << QByteArray::fromHex("23242526");
    QTest::newRow("underline") << 138 << QByteArray::fromHex("2728292a");
    QTest::newRow("strikeOut") << 142 << QByteArray::fromHex("2b2c2d2e");
    QTest::newRow("leading") << 146 << QByteArray::fromHex("2f303132");
    QTest::newRow("text") << 150 << QByteArray("Text\0", 5);
    QTest::newRow("alignment") << 424 << QByteArray::fromHex("3334");
    QTest::newRow("tableColumns") << 426 << QByteArray::fromHex("3536");
    QTest::newRow("tableRows") << 428 << QByteArray::fromHex("3738");
    QTest::newRow("tableLineThickness") << 430 << QByteArray::fromHex("393a");
    QTest::newRow("tableLineColor") << 432 << QByteArray::fromHex("3b3c3d3e");
}

void CellRecordTest::fieldOffsets() {
    QFETCH(int, offset);
    QFETCH(QByteArray, bytes);

    const QByteArray record = bytesOf(encodeCell(distinctCell()));
    QCOMPARE(record.mid(offset, bytes.size()), bytes);
    QCOMPARE(decodeCell(recordOf(record)), distinctCell());
}

void CellRecordTest::roundTrip_data() {
    QTest::addColumn<Cell>("cell");

    Timetable table;
    table.createTimetable(53, 21, rgb(200, 100, 50), 10);
    QTest::newRow("last cell of a new table") << table.cellAt(52, 20);

    // Starts from a real cell and pushes the signed fields to their limits. A bottom of -70000
    // does not fit in 16 bits, so it would come back changed if the field were narrowed, and -1
    // would come back as 65535 if a 16-bit field were widened without its sign.
    Cell negative = table.cellAt(3, 4);
    negative.left = -1;
    negative.top = std::numeric_limits<std::int32_t>::min();
    negative.right = std::numeric_limits<std::int32_t>::max();
    negative.bottom = -70000;
    negative.column = -1;
    negative.row = std::numeric_limits<std::int16_t>::min();
    negative.format.fontSize = -12;
    negative.format.bold = -1;
    negative.format.italic = 2;
    negative.format.underline = std::numeric_limits<std::int32_t>::min();
    negative.alignment = -131;
    negative.tableLineThickness = -300;
    QTest::newRow("negative values") << negative;

    Cell colours = table.cellAt(0, 0);
    // The top byte of a colour is set here and must survive rather than be masked off.
    colours.format.backColor = static_cast<ColorRef>(0xFF000000u);
    colours.format.textColor = static_cast<ColorRef>(0x80FFFFFEu);
    colours.tableLineColor = -2;
    QTest::newRow("colours with high bytes") << colours;

    Cell longest = table.cellAt(1, 1);
    // These are the longest texts that fit beside a terminator: 99 bytes for the font name and 273
    // for the cell text.
    longest.format.fontName = std::string(FontNameMax, 'F');
    longest.text = std::string(CellTextMax, 't');
    QTest::newRow("longest texts") << longest;

    Cell highBytes = table.cellAt(2, 2);
    // Bytes above 0x7F and the line break must come back unchanged, with no character conversion
    // on the way.
    highBytes.format.fontName = "\xC1rial \x80";
    highBytes.text = "Mi\xE9rcoles\r\n\x9F\xFF";
    QTest::newRow("high bytes and line break") << highBytes;

    QTest::newRow("all zero") << Cell{};
}

void CellRecordTest::roundTrip() {
    QFETCH(Cell, cell);

    const CellRecord record = encodeCell(cell);
    QCOMPARE(decodeCell(record), cell);
    // Holds for the "longest texts" row. The text field covers bytes 150 to 423 and the font name
    // 28 to 127, so the last letter must sit just before a zero in the final byte.
    if (cell.text.size() == CellTextMax) {
        QCOMPARE(record[423], std::uint8_t(0));
        QCOMPARE(record[422], std::uint8_t('t'));
        QCOMPARE(record[127], std::uint8_t(0));
        QCOMPARE(record[126], std::uint8_t('F'));
    }
}

void CellRecordTest::encodeCutsTexts_data() {
    QTest::addColumn<QByteArray>("fontName");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("fontField"); // 100 bytes
    QTest::addColumn<QByteArray>("textField"); // 274 bytes

    // Sized for the text field; left(100) of it serves the shorter font field.
    const QByteArray zeros(274, '\0');
    QTest::newRow("over-long values")
        << QByteArray(120, 'f') << QByteArray(300, 't') << QByteArray(99, 'f') + zeros.left(1)
        << QByteArray(273, 't') + zeros.left(1);
    // The lengths are given because a plain C string would end at the zero. "Ab", zero, "cd" must
    // be stored as "Ab" and 98 zeros, so nothing after the first zero reaches the record.
    QTest::newRow("embedded zero ends the value")
        << QByteArray("Ab\0cd", 5) << QByteArray("x\0yz", 4) << QByteArray("Ab") + zeros.left(98)
        << QByteArray("x") + zeros.left(273);
    QTest::newRow("empty") << QByteArray() << QByteArray() << zeros.left(100) << zeros;
}

void CellRecordTest::encodeCutsTexts() {
    QFETCH(QByteArray, fontName);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, fontField);
    QFETCH(QByteArray, textField);

    // The neighbours of both text fields are non-zero in this cell, so padding that ran over the
    // end of a field would show.
    Cell cell = distinctCell();
    cell.format.fontName = fontName.toStdString();
    cell.text = text.toStdString();
    const QByteArray record = bytesOf(encodeCell(cell));
    QCOMPARE(record.mid(28, 100), fontField);
    QCOMPARE(record.mid(150, 274), textField);
    // Neighbouring fields are untouched.
    QCOMPARE(record.mid(128, 2), QByteArray::fromHex("1d1e"));
    QCOMPARE(record.mid(424, 2), QByteArray::fromHex("3334"));
}

void CellRecordTest::decodeTexts_data() {
    QTest::addColumn<QByteArray>("fontField"); // 100 bytes
    QTest::addColumn<QByteArray>("textField"); // 274 bytes
    QTest::addColumn<QByteArray>("fontName");
    QTest::addColumn<QByteArray>("text");

    // With 100 letters and no zero, decoding must give 99: the last byte is taken as the
    // terminator's place whatever it holds.
    QTest::newRow("no terminator stops before the last byte")
        << QByteArray(100, 'F') << QByteArray(274, 'T') << QByteArray(99, 'F')
        << QByteArray(273, 'T');
    QTest::newRow("tail after terminator ignored")
        << QByteArray("Arial\0old tail", 14).leftJustified(100, 'z')
        << QByteArray("Lunes\0Martes", 12).leftJustified(274, 'z') << QByteArray("Arial")
        << QByteArray("Lunes");
    QTest::newRow("terminator first")
        << QByteArray(1, '\0').leftJustified(100, 'q')
        << QByteArray(1, '\0').leftJustified(274, 'q') << QByteArray() << QByteArray();
}

void CellRecordTest::decodeTexts() {
    QFETCH(QByteArray, fontField);
    QFETCH(QByteArray, textField);
    QFETCH(QByteArray, fontName);
    QFETCH(QByteArray, text);

    // Each replacement is as long as the field it overwrites, so the later offsets stay valid.
    QByteArray record = bytesOf(encodeCell(distinctCell()));
    record.replace(28, 100, fontField);
    record.replace(150, 274, textField);
    const Cell cell = decodeCell(recordOf(record));
    QCOMPARE(QByteArray::fromStdString(cell.format.fontName), fontName);
    QCOMPARE(QByteArray::fromStdString(cell.text), text);
    // The fields right after each text must still decode, even when that text has no terminator.
    QCOMPARE(cell.format.fontSize, distinctCell().format.fontSize);
    QCOMPARE(cell.alignment, distinctCell().alignment);
}

QTEST_GUILESS_MAIN(CellRecordTest)
#include "tst_document_cellrecord.moc"
