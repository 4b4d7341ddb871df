#include "editor/celleditstate.h"

namespace quelvara {

CellEditState::CellEditState() {
    working.backColor = White;
    working.textColor = Black;
    working.fontName = "Times New Roman";
    working.fontSize = 10;
    committed = working;
}

void CellEditState::loadCellEditState(const Cell& cell) {
    working = cell.format;
    committed = working;
    text = cell.text;
    // A cell without a valid alignment keeps the one last chosen in the editor.
    if (cell.alignment >= AlignLeft && cell.alignment <= AlignJustified) {
        alignment = cell.alignment;
    }
}

void CellEditState::storeCellEditState(Cell& cell) const {
    cell.format = committed;
    cell.format.fontName = cutFontName(committed.fontName);
    cell.text = cutCellText(text);
    cell.alignment = alignment;
}

} // namespace quelvara
