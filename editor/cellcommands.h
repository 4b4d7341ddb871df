#pragma once

#include "editor/commandresult.h"

#include <QPoint>
#include <functional>
#include <optional>

namespace quelvara {

class EditorCore;
class Timetable;

// Runs the cell editor on the core's CellEditState, which holds the cell just loaded; true when
// it was closed with "Aceptar". It may run its own event loop, inside which the table can be
// replaced.
using CellEditorFunction = std::function<bool()>;

// What the window must open after a right press.
enum class RightPressAction {
    Nothing,
    ShowCapturedColorBox, // shows the core's capturedColor
};

inline constexpr const char* CellCopiedMessage = "Celda copiada ...";

// The cell under a pointer position of the drawing area. Positions are read as unsigned 16-bit
// numbers, so the border (-1) hits nothing.
std::optional<QPoint> hitCell(const Timetable& table, QPoint position);

// A left press on the drawing area, by the left mouse mode: edits, copies or pastes the cell
// hit. Ignored before a table exists, outside the grid and while the cell editor is open.
CommandResult leftButtonPressed(EditorCore& core, QPoint position,
                                const CellEditorFunction& openCellEditor);

// A right press on the drawing area, by the right mouse mode; nothing before a table exists.
RightPressAction rightButtonPressed(EditorCore& core, QPoint position);

// The left-button actions on one cell.
void editCell(EditorCore& core, QPoint cell, const CellEditorFunction& openCellEditor);
CommandResult copyCell(EditorCore& core, QPoint cell);
void pasteCell(EditorCore& core, QPoint cell);
// capturedColor := the drawing area's pixel as shown (-1 where there is none).
void captureColor(EditorCore& core, QPoint position);

// The whole table again, then `cell` on top so its text shows whole; then onto the drawing area.
void redrawAfterCellChange(EditorCore& core, QPoint cell);

} // namespace quelvara
