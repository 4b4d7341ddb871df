#pragma once

#include <QAccessibleTableInterface>
#include <QAccessibleWidget>
#include <QHash>
#include <QPoint>

namespace quelvara {

class DrawingArea;

// What readers see of the drawing area: a table "Horario" with the Timetable's rows and
// columns, each cell named by its text, the focus cell focused; empty before the first table.
class TableAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TableAccessible(DrawingArea* area);
    ~TableAccessible() override;

    void* interface_cast(QAccessible::InterfaceType type) override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

    // What the drawing area tells readers.
    static void tableReplaced(DrawingArea& area);
    static void cellTextChanged(DrawingArea& area, QPoint cell);
    static void focusCellMoved(DrawingArea& area);

private:
    DrawingArea* area() const;
    void dropCells();

    mutable QHash<int, QAccessible::Id> cells; // by child index
};

// Makes readers get a TableAccessible for every DrawingArea; once, before the first is built.
void installTableAccessible();

} // namespace quelvara
