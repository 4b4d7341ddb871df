#pragma once

#include <QAccessibleTableInterface>
#include <QAccessibleWidget>
#include <QHash>

namespace quelvara {

class ImageControl;

// What readers see of a drawing control. With a focus grid it is a table of the grid's squares
// as laid out, each named as its owner says, the focus square the focused cell; without one it
// is a plain control with its accessible name.
class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridAccessible(ImageControl* control);
    ~GridAccessible() override;

    QAccessible::Role role() const override;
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
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    // What the control tells readers: the focus square moved, a square's name changed.
    static void focusMoved(ImageControl& control);
    static void squareChanged(ImageControl& control, QPoint square);
    // What tells them: QAccessible::updateAccessibility, or a test's recorder (readers are told
    // only while one is active, which no test platform is).
    static inline void (*tell)(QAccessibleEvent* event) = QAccessible::updateAccessibility;

private:
    ImageControl* control() const;

    mutable QHash<int, QAccessible::Id> cells; // by child index
};

// Makes readers get a GridAccessible for every ImageControl; once, before the first is built.
void installGridAccessible();

} // namespace quelvara
