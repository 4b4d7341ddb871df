#include "ui/drawingarea.h"

#include "document/timetable.h"
#include "ui/commandids.h"
#include "ui/tableaccessible.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

namespace quelvara {

namespace {

// Between the cell's lines and the focus mark, beyond half the line width.
constexpr int FocusInset = 2;

} // namespace

// The base class gets no parent: a parent given while it is being built announces the widget to
// readers, and the plain interface they would get then stays cached for the widget. The table
// interface must be the first one asked for.
DrawingArea::DrawingArea(QWidget* parent) : ImageControl(nullptr) {
    installTableAccessible();
    setParent(parent);
    setObjectName(QString::number(DrawingAreaId));
    setAccessibleName(QStringLiteral("Horario"));
    setFixedSize(DrawingAreaWidth, DrawingAreaHeight);
    setFocusPolicy(Qt::StrongFocus); // Tab and a click
    drawTarget();                    // sizes the image to the inside of the border
}

void DrawingArea::showTimetable(const Timetable* shown) {
    table = shown;
    focus = hasCells() ? QPoint(std::min<int>(focus.x(), table->columnCount() - 1),
                                std::min<int>(focus.y(), table->rowCount() - 1))
                       : QPoint(0, 0);
    update();
    TableAccessible::tableReplaced(*this);
}

void DrawingArea::cellChanged(QPoint cell) {
    if (hasCells() && table->contains(cell.x(), cell.y()))
        TableAccessible::cellTextChanged(*this, cell);
}

void DrawingArea::setFocusCell(QPoint cell) {
    if (!hasCells() || !table->contains(cell.x(), cell.y()) || cell == focus)
        return;
    focus = cell;
    update();
    if (hasFocus())
        TableAccessible::focusCellMoved(*this);
}

QRect DrawingArea::cellRect(QPoint cell) const {
    if (!hasCells() || !table->contains(cell.x(), cell.y()))
        return {};
    const Cell& shown = table->cellAt(cell.x(), cell.y());
    // A cell's box ends one pixel before the next cell's starts.
    return QRect(QPoint(shown.left, shown.top), QPoint(shown.right - 1, shown.bottom - 1))
        .translated(contentsRect().topLeft());
}

bool DrawingArea::hasCells() const {
    return table != nullptr && table->columnCount() > 0 && table->rowCount() > 0;
}

void DrawingArea::paintEvent(QPaintEvent* event) {
    ImageControl::paintEvent(event);
    // On screen only: the image, which the colour capture reads, never holds the mark.
    if (hasFocus() && hasCells()) {
        QPainter painter(this);
        drawFocusCell(painter);
    }
}

void DrawingArea::drawFocusCell(QPainter& painter) const {
    const int inset = table->lineThickness / 2 + FocusInset;
    QRect mark = cellRect(focus).adjusted(inset, inset, -inset - 1, -inset - 1);
    if (mark.width() < 2 || mark.height() < 2)
        mark = cellRect(focus).adjusted(0, 0, -1, -1);
    // Dots over a white line show on any background.
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(mark);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(mark);
}

void DrawingArea::keyPressEvent(QKeyEvent* event) {
    if (!hasCells()) {
        ImageControl::keyPressEvent(event);
        return;
    }
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    switch (event->key()) {
    case Qt::Key_Left:
        moveFocusCell(-1, 0);
        break;
    case Qt::Key_Right:
        moveFocusCell(1, 0);
        break;
    case Qt::Key_Up:
        moveFocusCell(0, -1);
        break;
    case Qt::Key_Down:
        moveFocusCell(0, 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit pressedByKey(Qt::LeftButton, focusCentre());
        break;
    case Qt::Key_Menu:
        emit pressedByKey(Qt::RightButton, focusCentre());
        break;
    case Qt::Key_F10:
        if (shift) {
            emit pressedByKey(Qt::RightButton, focusCentre());
            break;
        }
        [[fallthrough]];
    default:
        ImageControl::keyPressEvent(event);
        return;
    }
    event->accept();
}

void DrawingArea::contextMenuEvent(QContextMenuEvent* event) {
    // Right presses and the Menu key have acted already; there is no menu to offer.
    event->accept();
}

void DrawingArea::moveFocusCell(int columns, int rows) {
    setFocusCell(QPoint(std::clamp(focus.x() + columns, 0, table->columnCount() - 1),
                        std::clamp(focus.y() + rows, 0, table->rowCount() - 1)));
}

QPoint DrawingArea::focusCentre() const {
    // The press is hit-tested by division, so the middle of the cell's share of the area.
    return QPoint(focus.x() * table->cellWidth() + table->cellWidth() / 2,
                  focus.y() * table->cellHeight() + table->cellHeight() / 2);
}

void DrawingArea::focusInEvent(QFocusEvent* event) {
    ImageControl::focusInEvent(event);
    update();
}

void DrawingArea::focusOutEvent(QFocusEvent* event) {
    ImageControl::focusOutEvent(event);
    update();
}

} // namespace quelvara
