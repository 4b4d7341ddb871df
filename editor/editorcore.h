#pragma once

#include "document/colorref.h"
#include "document/timetable.h"
#include "draw/drawsurface.h"
#include "draw/drawtarget.h"
#include "draw/tablerenderer.h"
#include "editor/celleditstate.h"
#include "editor/commandresult.h"
#include "editor/mousemodes.h"
#include "editor/tablechange.h"
#include "editor/undohistory.h"
#include "editor/unsavedkeeper.h"
#include "files/filesystem.h"

#include <QPoint>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>

namespace quelvara {

// Everything the editor keeps for the run, and the commands that change it. No widgets: the
// window asks the user, calls one command and shows what it returns.
class EditorCore {
public:
    // `folder` is where work files and favourites live, ending with "/". Every file the core
    // and its commands touch goes through `files`, which outlives the core.
    explicit EditorCore(QString folder, FileSystem& files = systemFileSystem());
    EditorCore(const EditorCore&) = delete;
    EditorCore& operator=(const EditorCore&) = delete;

    // The drawing area the table is shown on; cleared to the default background.
    void attachDrawingArea(DrawTarget target);
    DrawTarget drawingArea() const { return area; }

    // "Nuevo" after its dialog was accepted with these counts; the dialog has already set the
    // line colour and thickness, which were `linesBefore` (by default: unchanged).
    CommandResult newTable(int columns, int rows);
    CommandResult newTable(int columns, int rows, TableLines linesBefore);
    // A cancelled "Nuevo" whose dialog changed the line colour or thickness from `before`.
    void linesChanged(TableLines before);
    TableLines tableLines() const { return {table.lineColor, table.lineThickness}; }
    // After a command changed `cell`, which held `before`: one step, redrawn and reported.
    void cellChanged(QPoint cell, const Cell& before);
    // After "Leer" replaced the table, which was `before` (none when not `wasPresent`).
    void tableReplaced(Timetable before, bool wasPresent);

    // Ctrl+Z and Ctrl+Y: false when there is nothing to undo or redo.
    bool undo();
    bool redo();
    const UndoHistory& history() const { return steps; }
    // Counts whole-table replacements: a cell edit begun before one has lost its cell.
    std::uint64_t tableGeneration() const { return generation; }

    // Told of every change after it was drawn and kept: the one way the window learns of it.
    using ChangeListener = std::function<void(const TableChange&)>;
    void setChangeListener(ChangeListener listener) { changeListener = std::move(listener); }
    // Shows the table bitmap on the drawing area.
    void showTable();
    // After the timetable was read from a file: a table is present, drawn into a fresh bitmap
    // and shown.
    void showReadTable();
    QString sizeCaption() const;
    // The size caption, or the start-up title when there is no table.
    QString windowCaption() const;
    // After "Leer" or "Grabar" succeeded.
    void tableReadOrSaved();
    UnsavedKeeper& unsavedKeeper() { return keeper; }
    // `show` gets, once in the run and from the keeper's thread, the message that the table's
    // copy cannot be kept in the program folder. Set before the first change.
    void whenCopyIsLost(std::function<void(const QString& message)> show);
    QString copyLostMessage(const QString& reason) const;

    Timetable& timetable() { return table; }
    const Timetable& timetable() const { return table; }
    bool hasTable() const { return tablePresent; }
    const QString& programFolder() const { return folder; }
    FileSystem& fileSystem() const { return files; }
    const std::string& workName() const { return name; } // UTF-8, as typed
    void setWorkName(std::string value) { name = std::move(value); }
    CellEditState& cellEditState() { return editState; }
    const CellEditState& cellEditState() const { return editState; }
    DrawSurface& drawSurface() { return surface; }
    TableRenderer& tableRenderer() { return renderer; }
    const TableRenderer& tableRenderer() const { return renderer; }

    LeftMouseMode leftMouseMode = EditCell;
    RightMouseMode rightMouseMode = CaptureColor;
    QPoint copySource{0, 0}; // column and row "Copiar celda" last took
    bool editorOpen = false;
    bool favouritesOpen = false;
    ColorRef capturedColor = Black;

private:
    bool travel(bool (UndoHistory::*move)(const UndoHistory::Swap&));
    void record(UndoStep step, const TableChange& change);
    void swapWith(UndoStep& step);
    TableChange changeOf(const UndoStep& step) const;
    void redraw(const TableChange& change);
    // Keeps the table as "Sin grabar" when it differs from what was last read or saved, then
    // tells the listener.
    void report(const TableChange& change);

    Timetable table;
    bool tablePresent = false;
    QString folder;
    FileSystem& files;
    std::string name;
    CellEditState editState;
    DrawSurface surface;
    TableRenderer renderer{surface};
    DrawTarget area;
    UnsavedKeeper keeper;
    UndoHistory steps;
    std::uint64_t generation = 0;
    ChangeListener changeListener;
};

} // namespace quelvara
