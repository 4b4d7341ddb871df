/*
 * Answers readers about one cell, keeping just its row and column and asking the drawing area
 * afresh at each call. The guarded pointer to the area turns null once that widget is destroyed.
 * Text, rectangle and state test isValid() first, so a cell outside the current grid gives empty
 * results or the invalid state.
 */
#include "ui/tablecellaccessible.h"

#include "document/timetable.h"
#include "document/windows1252.h"
#include "ui/drawingarea.h"

#include <QWidget>

namespace quelvara {

TableCellAccessible::TableCellAccessible(DrawingArea* area, int row, int column)
    : area(area), row(row), column(column) {}

bool TableCellAccessible::isValid() const {
    const Timetable* table = area ? area->timetable() : nullptr;
    return table != nullptr && table->contains(column, row);
}

QWindow* TableCellAccessible::window() const {
    return area ? area->window()->windowHandle() : nullptr;
}

QAccessibleInterface* TableCellAccessible::parent() const {
    return area ? QAccessible::queryAccessibleInterface(area.data()) : nullptr;
}

QString TableCellAccessible::text(QAccessible::Text type) const {
    if (type != QAccessible::Name || !isValid())
        return {};
    const Cell& cell = area->timetable()->cellAt(column, row);
    // A reader says nothing for an empty name.
    if (cell.text.empty())
        return QStringLiteral("vacía");
    return QString::fromStdU16String(decodeWindows1252(cell.text));
}

QRect TableCellAccessible::rect() const {
    if (!isValid())
        return {};
    // Points hold the column as x and the row as y; readers expect screen coordinates, hence the
    // mapping.
    const QRect inArea = area->cellRect(QPoint(column, row));
    return QRect(area->mapToGlobal(inArea.topLeft()), inArea.size());
}

QAccessible::State TableCellAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.focusable = true;
    state.focused = area->hasFocus() && area->focusCell() == QPoint(column, row);
    return state;
}

void* TableCellAccessible::interface_cast(QAccessible::InterfaceType type) {
    // Cast before the pointer becomes void*: with two base classes, the table-cell part may sit at
    // another address than this.
    if (type == QAccessible::TableCellInterface)
        return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
}

} // namespace quelvara
