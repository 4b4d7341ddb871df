/*
 * Moves a cell's text, format and alignment into the edit record and back. Loading fills both
 * copies of the format; edits then change `working`, and commitCellEditState must run before
 * storing for them to reach the cell.
 */
#include "ui/celleditstate.h"

namespace quelvara {

void CellEditState::loadCellEditState(const Cell& cell) {
    working.backColor = cell.backColor;
    working.textColor = cell.textColor;
    working.fontName = cell.fontName;
    working.fontSize = cell.fontSize;
    working.bold = cell.bold;
    working.italic = cell.italic;
    working.underline = cell.underline;
    working.strikeOut = cell.strikeOut;
    working.leading = cell.leading;
    committed = working;
    text = cell.text;
    // A cell without a valid alignment keeps the one last chosen in the editor.
    if (cell.alignment >= AlignLeft && cell.alignment <= AlignJustified) {
        alignment = cell.alignment;
    }
}

// Writes `committed`, so uncommitted changes in `working` are left out. Text and alignment have no
// second copy and are stored as they stand.
void CellEditState::storeCellEditState(Cell& cell) const {
    cell.backColor = committed.backColor;
    cell.textColor = committed.textColor;
    cell.fontName = cutFontName(committed.fontName);
    cell.fontSize = committed.fontSize;
    cell.bold = committed.bold;
    cell.italic = committed.italic;
    cell.underline = committed.underline;
    cell.strikeOut = committed.strikeOut;
    cell.leading = committed.leading;
    cell.text = cutCellText(text);
    cell.alignment = alignment;
}

} // namespace quelvara
