#pragma once

#include "document/cell.h"
#include "document/colorref.h"

#include <cstdint>
#include <string>

namespace quelvara {

// The formatting of one cell as the cell editor works on it (texts in Windows-1252).
struct CellFormat {
    ColorRef backColor = White;
    ColorRef textColor = Black;
    std::string fontName = "Times New Roman";
    std::int16_t fontSize = 10;
    std::int32_t bold = 0;
    std::int32_t italic = 0;
    std::int32_t underline = 0;
    std::int32_t strikeOut = 0;
    std::int32_t leading = 0;

    bool operator==(const CellFormat&) const = default;
};

// The editor-wide record through which a cell is edited; it outlives every dialog.
class CellEditState {
public:
    CellFormat working;
    CellFormat committed;
    std::string text;
    std::int16_t alignment = AlignLeft;

    void loadCellEditState(const Cell& cell);
    void commitCellEditState() { committed = working; }
    void storeCellEditState(Cell& cell) const;
    ColorRef committedBackColor() const { return committed.backColor; }
};

} // namespace quelvara
