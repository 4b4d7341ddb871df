#pragma once

#include "document/colorref.h"

#include <cstdint>
#include <string>

namespace quelvara {

// The nine format fields of a cell, also what the cell editor works on. All zero by default:
// a grid read from a file starts that way; new tables and the editor set their start values.
struct CellFormat {
    ColorRef backColor = 0;
    ColorRef textColor = 0;
    std::string fontName; // Windows-1252
    std::int16_t fontSize = 0;
    std::int32_t bold = 0;
    std::int32_t italic = 0;
    std::int32_t underline = 0;
    std::int32_t strikeOut = 0;
    std::int32_t leading = 0;

    bool operator==(const CellFormat&) const = default;
};

} // namespace quelvara
