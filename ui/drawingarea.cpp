#include "ui/drawingarea.h"

#include "ui/commandids.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace quelvara {

DrawingArea::DrawingArea(QWidget* parent)
    : QWidget(parent), canvas(DrawingAreaWidth - 2 * DrawingAreaBorder,
                              DrawingAreaHeight - 2 * DrawingAreaBorder, QImage::Format_RGB32) {
    setObjectName(QString::number(DrawingAreaId));
    setFixedSize(DrawingAreaWidth, DrawingAreaHeight);
    canvas.fill(Qt::white);
    // The image covers everything inside the border: no background to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

DrawTarget DrawingArea::target() {
    return DrawTarget{&canvas, [this] { update(); }, [this] { repaint(); }};
}

QPoint DrawingArea::innerPosition(QPointF widgetPosition) {
    // The pixel under the pointer, also at fractional device ratios.
    return {static_cast<int>(std::floor(widgetPosition.x())) - DrawingAreaBorder,
            static_cast<int>(std::floor(widgetPosition.y())) - DrawingAreaBorder};
}

void DrawingArea::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawImage(DrawingAreaBorder, DrawingAreaBorder, canvas);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(0, 0, width() - 1, height() - 1);
}

} // namespace quelvara
