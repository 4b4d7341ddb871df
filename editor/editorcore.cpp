/*
 * Carries table changes through drawing, undo history and reporting. The callers of cellChanged
 * and tableReplaced have already altered the table and pass in its old content, while newTable
 * takes its own copy before altering it. That old content becomes an undo step, and undo or redo
 * swaps the step's state with the table's. Both routes end in report, after any drawing, so the
 * listener finds the screen up to date.
 */
#include "editor/editorcore.h"

#include <QDir>
#include <QFile>
#include <utility>
#include <variant>

namespace quelvara {

// The parameter has been moved from by the time `keeper` is built, so the path is read from the
// member, which is declared earlier and therefore ready.
EditorCore::EditorCore(QString folder, FileSystem& files)
    : folder(std::move(folder)), files(files),
      keeper(files, QFile::encodeName(this->folder).toStdString()) {}

void EditorCore::attachDrawingArea(DrawTarget target) {
    area = std::move(target);
    surface.attachTarget(area);
    surface.setColors(Black, White);
    surface.clearTarget(DefaultColor);
}

CommandResult EditorCore::newTable(int columns, int rows) {
    return newTable(columns, rows, tableLines());
}

CommandResult EditorCore::newTable(int columns, int rows, TableLines linesBefore) {
    UndoStep::TableState before{table, tablePresent};
    // The dialog has already put the new lines into `table`, so the copy is given the old ones;
    // otherwise undo would bring back the old cells with the new colour and thickness.
    before.table.lineColor = linesBefore.color;
    before.table.lineThickness = linesBefore.thickness;
    renderer.newTableBitmap();
    // The renderer whitens by itself only a bitmap it had to make on demand, so one made by
    // newTableBitmap is cleared here.
    renderer.clearTableBitmap();
    tablePresent = true;
    table.createTimetable(columns, rows, table.lineColor, table.lineThickness);
    renderer.drawEmptyGrid(table);
    showTable();
    record({std::move(before)}, {TableChange::Table, {}});
    return {sizeCaption(), std::nullopt, true};
}

void EditorCore::linesChanged(TableLines before) {
    if (before.color == table.lineColor && before.thickness == table.lineThickness)
        return;
    record({before}, {TableChange::Lines, {}});
}

// Redraws even when the content came out equal, but then records no step, so undo never spends a
// keypress on an edit that changed nothing.
void EditorCore::cellChanged(QPoint cell, const Cell& before) {
    const TableChange change{TableChange::Cells, {cell}};
    redraw(change);
    if (table.cellAt(cell.x(), cell.y()) != before)
        record({UndoStep::CellState{cell, before}}, change);
}

void EditorCore::tableReplaced(Timetable before, bool wasPresent) {
    tablePresent = true;
    const TableChange change{TableChange::Table, {}};
    redraw(change);
    record({UndoStep::TableState{std::move(before), wasPresent}}, change);
}

bool EditorCore::undo() {
    return travel(&UndoHistory::undo);
}

bool EditorCore::redo() {
    return travel(&UndoHistory::redo);
}

// Undo and redo both swap one step's state with the table's, then show it as its command did.
bool EditorCore::travel(bool (UndoHistory::*move)(const UndoHistory::Swap&)) {
    TableChange change;
    if (!(steps.*move)([&](UndoStep& step) {
            change = changeOf(step);
            swapWith(step);
        }))
        return false;
    // Undoing or redoing a table replacement replaces the table again, so the count goes up in
    // both directions and never returns to an earlier value.
    if (change.kind == TableChange::Table)
        ++generation;
    redraw(change);
    report(change);
    return true;
}

void EditorCore::record(UndoStep step, const TableChange& change) {
    steps.add(std::move(step));
    if (change.kind == TableChange::Table)
        ++generation;
    report(change);
}

// A swap is its own inverse, so one step serves both directions. With thickness 3 in the table and
// 1 in the step, undo leaves 1 in the table and 3 in the step, and redo exchanges them back.
void EditorCore::swapWith(UndoStep& step) {
    if (auto* cell = std::get_if<UndoStep::CellState>(&step.other)) {
        std::swap(table.cellAt(cell->cell.x(), cell->cell.y()), cell->content);
    } else if (auto* lines = std::get_if<TableLines>(&step.other)) {
        std::swap(table.lineColor, lines->color);
        std::swap(table.lineThickness, lines->thickness);
    } else if (auto* whole = std::get_if<UndoStep::TableState>(&step.other)) {
        std::swap(table, whole->table);
        std::swap(tablePresent, whole->present);
    }
}

TableChange EditorCore::changeOf(const UndoStep& step) const {
    if (const auto* cell = std::get_if<UndoStep::CellState>(&step.other))
        return {TableChange::Cells, {cell->cell}};
    if (std::holds_alternative<TableLines>(step.other))
        return {TableChange::Lines, {}};
    return {TableChange::Table, {}};
}

void EditorCore::redraw(const TableChange& change) {
    // New lines show with the next drawing, as after the dialog that chose them.
    if (change.kind == TableChange::Lines)
        return;
    // Reached when undo goes back past the first table: the swap has cleared `tablePresent`, so
    // the area returns to its empty background.
    if (!tablePresent) {
        surface.attachTarget(area);
        surface.clearTarget(DefaultColor);
        return;
    }
    if (change.kind == TableChange::Table)
        renderer.newTableBitmap();
    renderer.clearTableBitmap();
    renderer.renderTable(table);
    // Drawn last, a changed cell shows whole over its neighbours.
    for (const QPoint cell : change.cells)
        renderer.drawCell(table, table.cellAt(cell.x(), cell.y()));
    showTable();
}

// With no table there is nothing to keep, but the listener is still told, since undoing the first
// table also changes what the window shows.
void EditorCore::report(const TableChange& change) {
    if (tablePresent)
        keeper.tableChanged(table);
    if (changeListener)
        changeListener(change);
}

// Draws like a whole-table change but records no step and reports nothing, unlike tableReplaced.
void EditorCore::showReadTable() {
    tablePresent = true;
    renderer.newTableBitmap();
    renderer.clearTableBitmap();
    renderer.renderTable(table);
    showTable();
}

void EditorCore::showTable() {
    renderer.showTable(area);
}

void EditorCore::tableReadOrSaved() {
    keeper.tableReadOrSaved(table);
}

void EditorCore::whenCopyIsLost(std::function<void(const QString& message)> show) {
    keeper.whenCopyIsLost(
        [this, show = std::move(show)] { show(copyLostMessage(keeper.lossReason())); });
}

QString EditorCore::copyLostMessage(const QString& reason) const {
    const QString lost = QStringLiteral("Los cambios que no se graben se perderán al salir.");
    if (folder.isEmpty())
        return QStringLiteral("No se puede guardar la copia de la tabla sin grabar: no hay "
                              "carpeta de datos, porque no se encuentra la carpeta personal.\n") +
               lost;
    // Both values go into one arg call, which fills the places in a single pass; chained calls
    // would also replace a "%2" occurring in the folder's name.
    return QStringLiteral("No se puede guardar la copia de la tabla sin grabar en la carpeta\n%1\n"
                          "(%2)\n")
               .arg(QDir::toNativeSeparators(folder), reason) +
           lost;
}

QString EditorCore::windowCaption() const {
    return tablePresent ? sizeCaption() : QStringLiteral("Horario");
}

QString EditorCore::sizeCaption() const {
    return QStringLiteral("Ancho : %1 Alto : %2 filas : %3 columnas : %4")
        .arg(table.cellWidth())
        .arg(table.cellHeight())
        .arg(table.rowCount())
        .arg(table.columnCount());
}

} // namespace quelvara
