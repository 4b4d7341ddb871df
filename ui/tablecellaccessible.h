#pragma once

#include <QAccessibleInterface>
#include <QAccessibleTableCellInterface>
#include <QPointer>

namespace quelvara {

class DrawingArea;

// One cell of the drawing area's table for readers: its text is its name. It reads the cell
// live, by column and row; the table drops it when the grid is replaced.
class TableCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    TableCellAccessible(DrawingArea* area, int row, int column);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column; }
    int rowIndex() const override { return row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    QPointer<DrawingArea> area;
    int row;
    int column;
};

} // namespace quelvara
