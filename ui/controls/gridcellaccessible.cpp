/*
 * Answers each query about one grid square from the live control, keeping no copy of its name,
 * place or focus. Once the control is gone or its grid no longer reaches this square, the cell
 * reports itself invalid and gives empty text and geometry.
 */
#include "ui/controls/gridcellaccessible.h"

#include "ui/controls/imagecontrol.h"

#include <QWindow>

namespace quelvara {

GridCellAccessible::GridCellAccessible(ImageControl* control, int row, int column)
    : control(control), row(row), column(column) {}

bool GridCellAccessible::isValid() const {
    // A 3 x 2 grid contains columns 0 to 2 and rows 0 to 1; an empty grid contains no square.
    return control && QRect(QPoint(), control->focusGrid()).contains(QPoint(column, row));
}

QWindow* GridCellAccessible::window() const {
    return control ? control->window()->windowHandle() : nullptr;
}

QAccessibleInterface* GridCellAccessible::parent() const {
    return control ? QAccessible::queryAccessibleInterface(control.data()) : nullptr;
}

QString GridCellAccessible::text(QAccessible::Text type) const {
    if (type != QAccessible::Name || !isValid())
        return {};
    return control->squareName(QPoint(column, row));
}

QRect GridCellAccessible::rect() const {
    if (!isValid())
        return {};
    const QRect inControl = control->squareRect(QPoint(column, row));
    // Only the corner needs mapping to the screen; the size is unchanged.
    return QRect(control->mapToGlobal(inControl.topLeft()), inControl.size());
}

QAccessible::State GridCellAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.focusable = true;
    state.focused = control->hasFocus() && control->focusSquare() == QPoint(column, row);
    return state;
}

void* GridCellAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableCellInterface)
        return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
}

} // namespace quelvara
