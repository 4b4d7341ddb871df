// The record decoder: any 436 bytes decode to texts within their fields, and encoding what was
// decoded and decoding again gives the same cell.

#include "document/cell.h"
#include "document/cellrecord.h"
#include "seeds.h"

#include <algorithm>
#include <cstdlib>

using namespace quelvara;

namespace {

bool textsWithinFields(const Cell& cell) {
    return cell.text.size() <= CellTextMax && cell.format.fontName.size() <= FontNameMax &&
           cell.text.find('\0') == std::string::npos &&
           cell.format.fontName.find('\0') == std::string::npos;
}

std::vector<std::uint8_t> recordOf(const Cell& cell) {
    const CellRecord record = encodeCell(cell);
    return {record.begin(), record.end()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CellRecord record{}; // shorter inputs are padded with zeros
    std::copy_n(data, std::min(size, record.size()), record.begin());
    const Cell cell = decodeCell(record);
    if (!textsWithinFields(cell) || !(decodeCell(encodeCell(cell)) == cell)) {
        std::abort();
    }
    return 0;
}

namespace quelvara {

std::vector<FuzzSeed> fuzzSeeds() {
    Cell cell;
    cell.left = 1;
    cell.right = 981;
    cell.bottom = 531;
    cell.format.fontName = "Times New Roman";
    cell.format.fontSize = 10;
    cell.text = "Lunes";
    cell.alignment = AlignLeft;
    cell.tableColumns = cell.tableRows = cell.tableLineThickness = 1;
    Cell longest = cell;
    longest.text = std::string(CellTextMax, '\xE9');
    longest.format.fontName = std::string(FontNameMax, 'F');
    return {
        {"lunes", recordOf(cell)},
        {"longest", recordOf(longest)},
        {"no-terminators", std::vector<std::uint8_t>(CellRecordSize, 0xFF)},
    };
}

} // namespace quelvara
