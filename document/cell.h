#pragma once

#include "document/cellformat.h"
#include "document/colorref.h"

#include <cstdint>
#include <string>

namespace quelvara {

enum Alignment : std::int16_t {
    AlignLeft = 131,
    AlignRight = 132,
    AlignCenter = 133,
    AlignJustified = 134,
};

enum StyleBit : int {
    StyleBold = 1,
    StyleItalic = 2,
    StyleUnderline = 4,
    StyleStrikeOut = 8,
    StyleLeading = 16,
};

// Longest values the fixed record fields hold (one byte more for the terminator).
inline constexpr std::size_t FontNameMax = 99;
inline constexpr std::size_t CellTextMax = 273;

// One cell, field for field the 436-byte work file record. Texts hold Windows-1252 bytes.
struct Cell {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    std::int16_t column = 0;
    std::int16_t row = 0;
    CellFormat format;
    std::string text;
    std::int16_t alignment = 0;
    std::int16_t tableColumns = 0;
    std::int16_t tableRows = 0;
    std::int16_t tableLineThickness = 0;
    ColorRef tableLineColor = 0;

    bool operator==(const Cell&) const = default;
};

// A flag counts only when it holds exactly 1.
constexpr bool flagOn(std::int32_t flag) {
    return flag == 1;
}

int styleMask(const CellFormat& format);
inline int styleMask(const Cell& cell) {
    return styleMask(cell.format);
}

// Copies text and formatting; the target keeps its rectangle, position and table copies.
void copyCellContent(const Cell& source, Cell& target);

// Cuts a Windows-1252 value to what its record field can hold.
std::string cutFontName(std::string value);
std::string cutCellText(std::string value);

} // namespace quelvara
