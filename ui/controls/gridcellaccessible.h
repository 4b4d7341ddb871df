/*
 * Declares the accessible object for a single grid square, a leaf that holds just a guarded
 * pointer to its control and its position. It stands for no QObject of its own, so validity,
 * window, parent and name all come from the control. Clients reach the row and column side through
 * interface_cast, and the table it names is simply its parent.
 */
#pragma once

#include <QAccessibleInterface>
#include <QAccessibleTableCellInterface>
#include <QPointer>

namespace quelvara {

class ImageControl;

// One square of a drawing control's focus grid for readers, named as the control's owner says.
class GridCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    GridCellAccessible(ImageControl* control, int row, int column);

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
    // Becomes null by itself when the control is destroyed, as a client may still hold the cell
    // then; test it before use.
    QPointer<ImageControl> control;
    // Zero-based and fixed at construction; whether the position still lies in the grid is checked
    // in isValid().
    int row;
    int column;
};

} // namespace quelvara
