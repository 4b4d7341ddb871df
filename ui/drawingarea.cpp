#include "ui/drawingarea.h"

#include "ui/commandids.h"

#include <cmath>

namespace quelvara {

DrawingArea::DrawingArea(QWidget* parent) : ImageControl(parent) {
    setObjectName(QString::number(DrawingAreaId));
    setFixedSize(DrawingAreaWidth, DrawingAreaHeight);
    drawTarget(); // sizes the image to the inside of the border
}

QPoint DrawingArea::innerPosition(QPointF widgetPosition) {
    // The pixel under the pointer, also at fractional device ratios.
    return {static_cast<int>(std::floor(widgetPosition.x())) - DrawingAreaBorder,
            static_cast<int>(std::floor(widgetPosition.y())) - DrawingAreaBorder};
}

} // namespace quelvara
