/*
 * Presents the drawing area to accessibility clients as a table whose cell interfaces are built on
 * demand. A factory gives Qt the table; cellAt makes a cell the first time it is asked for,
 * registers it and remembers its id, so later requests get the same object. Counts, focus and
 * geometry are read from the area each time, leaving that cache as the only state. The static
 * functions work the other way, turning changes in the area into accessibility events.
 */
#include "ui/tableaccessible.h"

#include "document/timetable.h"
#include "ui/drawingarea.h"
#include "ui/tablecellaccessible.h"

namespace quelvara {

namespace {

QAccessibleInterface* drawingAreaFactory(const QString& className, QObject* object) {
    // Qt tries the names up an object's class chain, so null here lets it go on to the next one.
    if (className != QLatin1String(DrawingArea::staticMetaObject.className()))
        return nullptr;
    auto* area = qobject_cast<DrawingArea*>(object);
    return area != nullptr ? new TableAccessible(area) : nullptr;
}

} // namespace

void installTableAccessible() {
    static const bool installed = [] {
        QAccessible::installFactory(drawingAreaFactory);
        return true;
    }();
    (void)installed;
}

TableAccessible::TableAccessible(DrawingArea* area) : QAccessibleWidget(area, QAccessible::Table) {}

// The cells sit in Qt's own registry, not in this object, so they would outlive the table if not
// deleted here.
TableAccessible::~TableAccessible() {
    dropCells();
}

DrawingArea* TableAccessible::area() const {
    return static_cast<DrawingArea*>(widget());
}

void* TableAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

int TableAccessible::rowCount() const {
    const Timetable* table = area()->timetable();
    return table != nullptr ? table->rowCount() : 0;
}

int TableAccessible::columnCount() const {
    const Timetable* table = area()->timetable();
    return table != nullptr ? table->columnCount() : 0;
}

int TableAccessible::childCount() const {
    return rowCount() * columnCount();
}

QAccessibleInterface* TableAccessible::cellAt(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return nullptr;
    // Row-major index: with 4 columns, row 2, column 1 is 2 * 4 + 1 = 9, and child(9) gets back 9
    // / 4 = 2 and 9 % 4 = 1. The keys depend on the column count, so they mean nothing once the
    // grid is replaced.
    const int index = row * columnCount() + column;
    if (const auto known = cells.constFind(index); known != cells.constEnd())
        return QAccessible::accessibleInterface(*known);
    auto* cell = new TableCellAccessible(area(), row, column);
    // Registering hands ownership to Qt; only the id is kept here.
    cells.insert(index, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

QAccessibleInterface* TableAccessible::child(int index) const {
    const int columns = columnCount();
    if (index < 0 || index >= childCount() || columns == 0)
        return nullptr;
    return cellAt(index / columns, index % columns);
}

int TableAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // The toolkit asks its cast of an interface it owns only by a mutable pointer.
    auto* asked = const_cast<QAccessibleInterface*>(child);
    const QAccessibleTableCellInterface* cell = asked ? asked->tableCellInterface() : nullptr;
    if (cell == nullptr || cell->rowIndex() >= rowCount() || cell->columnIndex() >= columnCount())
        return -1;
    return cell->rowIndex() * columnCount() + cell->columnIndex();
}

QAccessibleInterface* TableAccessible::childAt(int x, int y) const {
    // Readers ask in screen coordinates, while cellRect works in the area's own.
    const QPoint inArea = area()->mapFromGlobal(QPoint(x, y));
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            if (area()->cellRect(QPoint(column, row)).contains(inArea))
                return cellAt(row, column);
        }
    }
    return nullptr;
}

QAccessibleInterface* TableAccessible::focusChild() const {
    const QPoint focus = area()->focusCell();
    // The focus point holds the column in x and the row in y, hence the swap; cellAt turns a
    // position outside the grid into null.
    return area()->hasFocus() ? cellAt(focus.y(), focus.x()) : nullptr;
}

void TableAccessible::modelChange(QAccessibleTableModelChangeEvent*) {
    // Every change the area reports replaces the whole grid.
    dropCells();
}

// Deletes the interfaces themselves, so a pointer cellAt returned earlier must not be used
// afterwards.
void TableAccessible::dropCells() {
    for (QAccessible::Id id : std::as_const(cells))
        QAccessible::deleteAccessibleInterface(id);
    cells.clear();
}

void TableAccessible::tableReplaced(DrawingArea& area) {
    // Readers are told only while one is active, but cells asked for before must go in any case.
    if (auto* table = dynamic_cast<TableAccessible*>(QAccessible::queryAccessibleInterface(&area)))
        table->dropCells();
    QAccessibleTableModelChangeEvent reset(&area, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&reset);
}

void TableAccessible::cellTextChanged(DrawingArea& area, QPoint cell) {
    if (!QAccessible::isActive())
        return;
    auto* table = dynamic_cast<TableAccessible*>(QAccessible::queryAccessibleInterface(&area));
    // The cell is built here if no reader had asked for it yet, since the event needs a registered
    // interface to point at.
    if (QAccessibleInterface* changed = table ? table->cellAt(cell.y(), cell.x()) : nullptr) {
        QAccessibleEvent event(changed, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void TableAccessible::focusCellMoved(DrawingArea& area) {
    if (!QAccessible::isActive())
        return;
    auto* table = dynamic_cast<TableAccessible*>(QAccessible::queryAccessibleInterface(&area));
    // Without keyboard focus in the area focusChild is null, and the move goes unannounced.
    if (QAccessibleInterface* focused = table ? table->focusChild() : nullptr) {
        QAccessibleEvent event(focused, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace quelvara
