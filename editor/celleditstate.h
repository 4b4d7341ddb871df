#pragma once

#include "document/cell.h"
#include "document/cellformat.h"

#include <cstdint>
#include <string>

namespace quelvara {

// The editor-wide record through which a cell is edited; it outlives every dialog.
class CellEditState {
public:
    CellEditState();

    CellFormat working;
    CellFormat committed;
    std::string text; // Windows-1252
    std::int16_t alignment = AlignLeft;

    void loadCellEditState(const Cell& cell);
    void commitCellEditState() { committed = working; }
    void storeCellEditState(Cell& cell) const;
    ColorRef committedBackColor() const { return committed.backColor; }
};

} // namespace quelvara
