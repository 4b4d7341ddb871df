#include "ui/drawingarea.h"

#include "ui/commandids.h"

namespace quelvara {

DrawingArea::DrawingArea(QWidget* parent) : ImageControl(parent) {
    setObjectName(QString::number(DrawingAreaId));
    setFixedSize(DrawingAreaWidth, DrawingAreaHeight);
    drawTarget(); // sizes the image to the inside of the border
}

} // namespace quelvara
