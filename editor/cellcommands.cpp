/*
 * Carries out mouse presses on the timetable. A left press is mapped to a cell, which is then
 * edited, copied or pasted into according to the current mode; a right press captures a colour or
 * tells the caller which box to show. Edits and pastes change the cell in place and hand its
 * former value to core.cellChanged. Copying stores only a position, so a paste takes what the
 * source cell holds at that moment.
 */
#include "editor/cellcommands.h"

#include "document/timetable.h"
#include "editor/editorcore.h"

#include <QScopeGuard>
#include <cstdint>

namespace quelvara {

std::optional<QPoint> hitCell(const Timetable& table, QPoint position) {
    if (table.cellWidth() <= 0 || table.cellHeight() <= 0)
        return std::nullopt;
    // The position word holds 16-bit unsigned coordinates: -1 is far right, not column 0.
    const int x = static_cast<std::uint16_t>(position.x());
    const int y = static_cast<std::uint16_t>(position.y());
    // Integer division picks the cell: with cells 100 wide and 50 high, (250, 60) gives column 2,
    // row 1.
    const int column = x / table.cellWidth();
    const int row = y / table.cellHeight();
    if (!table.contains(column, row))
        return std::nullopt;
    return QPoint(column, row);
}

CommandResult leftButtonPressed(EditorCore& core, QPoint position,
                                const CellEditorFunction& openCellEditor) {
    // Presses that arrive while openCellEditor() is still running are dropped, so a second editor
    // cannot start over the shared edit state.
    if (!core.hasTable() || core.editorOpen)
        return {};
    const std::optional<QPoint> cell = hitCell(core.timetable(), position);
    if (!cell)
        return {};
    switch (core.leftMouseMode) {
    case EditCell:
        editCell(core, *cell, openCellEditor);
        break;
    case CopyCell:
        return copyCell(core, *cell);
    case PasteCell:
        pasteCell(core, *cell);
        break;
    }
    return {};
}

RightPressAction rightButtonPressed(EditorCore& core, QPoint position) {
    if (!core.hasTable())
        return RightPressAction::Nothing;
    switch (core.rightMouseMode) {
    case CaptureColor:
        captureColor(core, position);
        return RightPressAction::ShowCapturedColorBox;
    case FavouriteColors:
        return core.favouritesOpen ? RightPressAction::Nothing
                                   : RightPressAction::ShowFavouritesDialog;
    }
    return RightPressAction::Nothing;
}

void editCell(EditorCore& core, QPoint cell, const CellEditorFunction& openCellEditor) {
    core.cellEditState().loadCellEditState(core.timetable().cellAt(cell.x(), cell.y()));
    // Taken before the editor runs, so that a grid replaced meanwhile is noticed even if it still
    // contains this position.
    const std::uint64_t generation = core.tableGeneration();
    core.editorOpen = true;
    bool accepted = false;
    {
        // Resets the flag at the end of this block, before cellChanged is called, and also when
        // openCellEditor throws.
        const auto closed = qScopeGuard([&core] { core.editorOpen = false; });
        accepted = openCellEditor();
    }
    // "Nuevo", "Leer" or an undo may have replaced the grid while the editor was open.
    if (!accepted || !core.hasTable() || core.tableGeneration() != generation ||
        !core.timetable().contains(cell.x(), cell.y()))
        return;
    Cell& edited = core.timetable().cellAt(cell.x(), cell.y());
    const Cell before = edited;
    core.cellEditState().storeCellEditState(edited);
    core.cellChanged(cell, before);
}

CommandResult copyCell(EditorCore& core, QPoint cell) {
    core.copySource = cell;
    CommandResult result;
    result.message = QString::fromLatin1(CellCopiedMessage);
    return result;
}

void pasteCell(EditorCore& core, QPoint cell) {
    Timetable& table = core.timetable();
    const QPoint source = core.copySource;
    // A smaller table may have come since the copy.
    if (!table.contains(source.x(), source.y()))
        return;
    Cell& target = table.cellAt(cell.x(), cell.y());
    const Cell before = target;
    // Pasting a cell onto itself skips the copy but still calls cellChanged.
    if (source != cell)
        copyCellContent(table.cellAt(source.x(), source.y()), target);
    core.cellChanged(cell, before);
}

void captureColor(EditorCore& core, QPoint position) {
    DrawSurface& surface = core.drawSurface();
    // Attached first so that the pixel is read from the drawing area and not from an earlier
    // target.
    surface.attachTarget(core.drawingArea());
    core.capturedColor = surface.readPixel(position.x(), position.y());
}

void redrawAfterCellChange(EditorCore& core, QPoint cell) {
    const Timetable& table = core.timetable();
    TableRenderer& renderer = core.tableRenderer();
    renderer.clearTableBitmap();
    renderer.renderTable(table);
    // Drawn a second time, after all its neighbours, so that its box and text lie on top of
    // whatever they painted there.
    renderer.drawCell(table, table.cellAt(cell.x(), cell.y()));
    core.showTable();
}

} // namespace quelvara
