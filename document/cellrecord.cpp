/*
 * Converts cells to and from the fixed-size work file record, field by field at explicit byte
 * offsets. Both directions share one offset table, so a field added to encodeCell() needs its
 * counterpart in decodeCell(). The fixed-extent spans settle the record's size at compile time,
 * and the text helpers stay inside their own fields. The overloads that return a value wrap those
 * that fill the caller's storage.
 */
#include "document/cellrecord.h"

#include "document/littleendian.h"

#include <algorithm>
#include <cstring>

namespace quelvara {

namespace {

// Byte offsets of the record fields, in file order.
constexpr std::size_t OffLeft = 0;
constexpr std::size_t OffTop = 4;
constexpr std::size_t OffRight = 8;
constexpr std::size_t OffBottom = 12;
constexpr std::size_t OffColumn = 16;
constexpr std::size_t OffRow = 18;
constexpr std::size_t OffBackColor = 20;
constexpr std::size_t OffTextColor = 24;
constexpr std::size_t OffFontName = 28;
constexpr std::size_t FontNameField = 100;
constexpr std::size_t OffFontSize = 128;
// The fields are packed without padding: the two-byte font size at 128 puts this four-byte flag at
// 130, so copying a normally aligned struct would not match the layout.
constexpr std::size_t OffBold = 130;
constexpr std::size_t OffItalic = 134;
constexpr std::size_t OffUnderline = 138;
constexpr std::size_t OffStrikeOut = 142;
constexpr std::size_t OffLeading = 146;
constexpr std::size_t OffText = 150;
constexpr std::size_t TextField = 274;
constexpr std::size_t OffAlignment = 424;
constexpr std::size_t OffTableColumns = 426;
constexpr std::size_t OffTableRows = 428;
constexpr std::size_t OffTableLineThickness = 430;
constexpr std::size_t OffTableLineColor = 432;

// These sums catch a shifted offset at compile time: 28 + 100 = 128, 150 + 274 = 424 and 432 + 4 =
// 436. The last check ties the limits in cell.h to the field sizes, leaving one byte for the
// terminator.
static_assert(OffFontName + FontNameField == OffFontSize);
static_assert(OffText + TextField == OffAlignment);
static_assert(OffTableLineColor + 4 == CellRecordSize);
static_assert(FontNameMax + 1 == FontNameField && CellTextMax + 1 == TextField);

// The record is zeroed first, so the terminator and the unused tail need no writing.
void writeText(std::span<std::uint8_t> out, std::size_t offset, std::size_t field,
               const std::string& value) {
    // find() gives npos, the largest size_t, when there is no zero byte, so the other two limits
    // decide. A 300-byte text in the 274-byte field is cut to 273.
    const auto length = std::min({value.find('\0'), value.size(), field - 1});
    std::memcpy(out.subspan(offset, field - 1).data(), value.data(), length);
}

void readText(std::span<const std::uint8_t> in, std::size_t offset, std::size_t field,
              std::string& value) {
    // Leaves out the field's last byte, so a field filled without a terminator gives at most 99 or
    // 273 bytes and does not run into the next one.
    const std::span<const std::uint8_t> text = in.subspan(offset, field - 1);
    const auto* begin = reinterpret_cast<const char*>(text.data());
    // Bytes after the first zero are ignored: "ab", a zero and "xyz" read as "ab".
    const void* zero = std::memchr(begin, 0, text.size());
    const std::size_t length =
        zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - begin) : text.size();
    value.clear(); // keeps the buffer; appending then only copies
    value.append(begin, length);
}

} // namespace

CellRecord encodeCell(const Cell& cell) {
    // Needs no initial value, because the overload sets every byte.
    CellRecord record;
    encodeCell(cell, record);
    return record;
}

void encodeCell(const Cell& cell, std::span<std::uint8_t, CellRecordSize> record) {
    // Clears what a reused buffer held before, so equal cells give equal bytes, text tails
    // included.
    std::fill(record.begin(), record.end(), std::uint8_t{0});
    const std::span<std::uint8_t> out(record);
    writeInt32(out, OffLeft, cell.left);
    writeInt32(out, OffTop, cell.top);
    writeInt32(out, OffRight, cell.right);
    writeInt32(out, OffBottom, cell.bottom);
    writeInt16(out, OffColumn, cell.column);
    writeInt16(out, OffRow, cell.row);
    writeInt32(out, OffBackColor, cell.format.backColor);
    writeInt32(out, OffTextColor, cell.format.textColor);
    writeText(out, OffFontName, FontNameField, cell.format.fontName);
    writeInt16(out, OffFontSize, cell.format.fontSize);
    writeInt32(out, OffBold, cell.format.bold);
    writeInt32(out, OffItalic, cell.format.italic);
    writeInt32(out, OffUnderline, cell.format.underline);
    writeInt32(out, OffStrikeOut, cell.format.strikeOut);
    writeInt32(out, OffLeading, cell.format.leading);
    writeText(out, OffText, TextField, cell.text);
    writeInt16(out, OffAlignment, cell.alignment);
    writeInt16(out, OffTableColumns, cell.tableColumns);
    writeInt16(out, OffTableRows, cell.tableRows);
    writeInt16(out, OffTableLineThickness, cell.tableLineThickness);
    writeInt32(out, OffTableLineColor, cell.tableLineColor);
}

Cell decodeCell(std::span<const std::uint8_t, CellRecordSize> record) {
    Cell cell;
    decodeCell(record, cell);
    return cell;
}

// Reads just bytes 16 to 19, so a caller can find which cell a record belongs to before decoding
// the whole of it.
CellPosition recordPosition(std::span<const std::uint8_t, CellRecordSize> record) {
    return {readInt16(record, OffColumn), readInt16(record, OffRow)};
}

// Every member is overwritten, so a reused cell keeps nothing of its old content.
void decodeCell(std::span<const std::uint8_t, CellRecordSize> record, Cell& cell) {
    const std::span<const std::uint8_t> in(record);
    cell.left = readInt32(in, OffLeft);
    cell.top = readInt32(in, OffTop);
    cell.right = readInt32(in, OffRight);
    cell.bottom = readInt32(in, OffBottom);
    cell.column = readInt16(in, OffColumn);
    cell.row = readInt16(in, OffRow);
    cell.format.backColor = readInt32(in, OffBackColor);
    cell.format.textColor = readInt32(in, OffTextColor);
    readText(in, OffFontName, FontNameField, cell.format.fontName);
    cell.format.fontSize = readInt16(in, OffFontSize);
    // Flags are taken as stored: a 2 stays 2, counts as off in flagOn() and is encoded as 2 again.
    cell.format.bold = readInt32(in, OffBold);
    cell.format.italic = readInt32(in, OffItalic);
    cell.format.underline = readInt32(in, OffUnderline);
    cell.format.strikeOut = readInt32(in, OffStrikeOut);
    cell.format.leading = readInt32(in, OffLeading);
    readText(in, OffText, TextField, cell.text);
    cell.alignment = readInt16(in, OffAlignment);
    cell.tableColumns = readInt16(in, OffTableColumns);
    cell.tableRows = readInt16(in, OffTableRows);
    cell.tableLineThickness = readInt16(in, OffTableLineThickness);
    cell.tableLineColor = readInt32(in, OffTableLineColor);
}

} // namespace quelvara
