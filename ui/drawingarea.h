#pragma once

#include "ui/controls/imagecontrol.h"

#include <QPoint>
#include <QRect>

namespace quelvara {

class Timetable;

inline constexpr int DrawingAreaWidth = 984;
inline constexpr int DrawingAreaHeight = 536;

// The control the table is shown on: a one-pixel border inside its 984 x 536 pixels around an
// image that is exactly what it shows. From the keyboard it has a focus cell, drawn over the
// image on screen only, moved by the arrows; readers see the grid as a table.
class DrawingArea : public ImageControl {
    Q_OBJECT
public:
    explicit DrawingArea(QWidget* parent = nullptr);

    DrawTarget target() { return drawTarget(); }

    // The table shown, none before the first one. Called after "Nuevo" and "Leer": readers
    // forget the cells of the grid before.
    void showTimetable(const Timetable* shown);
    const Timetable* timetable() const { return table; }
    // Readers hear the cell's new text.
    void cellChanged(QPoint cell);

    // Column and row; (0, 0) until moved.
    QPoint focusCell() const { return focus; }
    void setFocusCell(QPoint cell);
    // Where a cell lies in widget coordinates; empty when it is not in the table.
    QRect cellRect(QPoint cell) const;

signals:
    // Enter or Space (left), Shift+F10 or the Menu key (right) on the focus cell: a press at its
    // centre, in image coordinates.
    void pressedByKey(Qt::MouseButton button, QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool hasCells() const;
    void moveFocusCell(int columns, int rows);
    QPoint focusCentre() const;
    void drawFocusCell(QPainter& painter) const;

    const Timetable* table = nullptr;
    QPoint focus{0, 0};
};

} // namespace quelvara
