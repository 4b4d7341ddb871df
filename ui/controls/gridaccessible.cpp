/*
 * Presents an image control to accessibility clients as a table while its focus grid is non-empty,
 * and as an ordinary widget otherwise. The grid's size is read from the control on each call, so
 * role and counts need no update when it changes. Cell interfaces are made on first request,
 * registered with the toolkit and remembered by id until the destructor deletes them. Focus and
 * name notices find the control's interface, pick one of its cells and pass an event to the
 * replaceable tell hook.
 */
#include "ui/controls/gridaccessible.h"

#include "ui/controls/gridcellaccessible.h"
#include "ui/controls/imagecontrol.h"

namespace quelvara {

namespace {

QAccessibleInterface* imageControlFactory(const QString& className, QObject* object) {
    if (className != QLatin1String(ImageControl::staticMetaObject.className()))
        return nullptr;
    // Null here leaves the object to the toolkit's other ways of finding an interface.
    auto* control = qobject_cast<ImageControl*>(object);
    return control != nullptr ? new GridAccessible(control) : nullptr;
}

GridAccessible* gridOf(ImageControl& control) {
    return dynamic_cast<GridAccessible*>(QAccessible::queryAccessibleInterface(&control));
}

} // namespace

void installGridAccessible() {
    // A static initialiser runs once, so every ImageControl constructor can call this and still
    // only one factory is registered.
    static const bool installed = [] {
        QAccessible::installFactory(imageControlFactory);
        return true;
    }();
    (void)installed;
}

GridAccessible::GridAccessible(ImageControl* control) : QAccessibleWidget(control) {}

GridAccessible::~GridAccessible() {
    // Registration handed the cells to the toolkit's cache, so they are deleted through it by id,
    // not with delete.
    for (QAccessible::Id id : std::as_const(cells))
        QAccessible::deleteAccessibleInterface(id);
}

ImageControl* GridAccessible::control() const {
    return static_cast<ImageControl*>(widget());
}

QAccessible::Role GridAccessible::role() const {
    return control()->focusGrid().isEmpty() ? QAccessibleWidget::role() : QAccessible::Table;
}

void* GridAccessible::interface_cast(QAccessible::InterfaceType type) {
    // Offered under the same condition as the Table role, so a client never sees one without the
    // other.
    if (type == QAccessible::TableInterface && !control()->focusGrid().isEmpty())
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

// A control without a grid has an invalid size of -1 x -1: no rows, no columns.
int GridAccessible::rowCount() const {
    return control()->focusGrid().isEmpty() ? 0 : control()->focusGrid().height();
}

int GridAccessible::columnCount() const {
    return control()->focusGrid().isEmpty() ? 0 : control()->focusGrid().width();
}

int GridAccessible::childCount() const {
    return rowCount() * columnCount();
}

QAccessibleInterface* GridAccessible::cellAt(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return nullptr;
    // Row by row: with 8 columns, row 2, column 3 is index 19, and child() turns 19 back into 19 /
    // 8 = 2 and 19 % 8 = 3.
    const int index = row * columnCount() + column;
    if (const auto known = cells.constFind(index); known != cells.constEnd())
        return QAccessible::accessibleInterface(*known);
    auto* cell = new GridCellAccessible(control(), row, column);
    cells.insert(index, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

QAccessibleInterface* GridAccessible::child(int index) const {
    const int columns = columnCount();
    if (index < 0 || index >= childCount() || columns == 0)
        return nullptr;
    return cellAt(index / columns, index % columns);
}

int GridAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // The toolkit asks its cast of an interface it owns only by a mutable pointer.
    auto* asked = const_cast<QAccessibleInterface*>(child);
    const QAccessibleTableCellInterface* cell = asked ? asked->tableCellInterface() : nullptr;
    if (cell == nullptr || cell->rowIndex() >= rowCount() || cell->columnIndex() >= columnCount())
        return -1;
    return cell->rowIndex() * columnCount() + cell->columnIndex();
}

QAccessibleInterface* GridAccessible::childAt(int x, int y) const {
    // The point arrives in screen coordinates while squareRect works in the control's own.
    const QPoint inControl = control()->mapFromGlobal(QPoint(x, y));
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            if (control()->squareRect(QPoint(column, row)).contains(inControl))
                return cellAt(row, column);
        }
    }
    return nullptr;
}

QAccessibleInterface* GridAccessible::focusChild() const {
    // A square holds its column in x and its row in y, hence the swapped order for cellAt, which
    // returns null when there is no grid.
    const QPoint focus = control()->focusSquare();
    return control()->hasFocus() ? cellAt(focus.y(), focus.x()) : nullptr;
}

void GridAccessible::focusMoved(ImageControl& control) {
    const GridAccessible* grid = gridOf(control);
    // The cell is taken from the control's current focus square, so call this after the square has
    // moved; without keyboard focus nothing is sent.
    if (QAccessibleInterface* focused = grid ? grid->focusChild() : nullptr) {
        QAccessibleEvent event(focused, QAccessible::Focus);
        tell(&event);
    }
}

void GridAccessible::squareChanged(ImageControl& control, QPoint square) {
    const GridAccessible* grid = gridOf(control);
    if (QAccessibleInterface* changed = grid ? grid->cellAt(square.y(), square.x()) : nullptr) {
        QAccessibleEvent event(changed, QAccessible::NameChanged);
        tell(&event);
    }
}

} // namespace quelvara
