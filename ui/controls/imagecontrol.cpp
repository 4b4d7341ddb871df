#include "ui/controls/imagecontrol.h"

#include <QPainter>
#include <cmath>

namespace quelvara {

ImageControl::ImageControl(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(ImageControlBorder);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

DrawTarget ImageControl::drawTarget() {
    // A hidden widget gets its resize event only when shown; dialogs draw before that.
    fitImage();
    return DrawTarget{&picture, [this] { update(); }, [this] { repaint(); }};
}

QPoint ImageControl::innerPosition(QPointF widgetPosition) {
    // The pixel under the pointer, also at fractional device ratios.
    return {static_cast<int>(std::floor(widgetPosition.x())) - ImageControlBorder,
            static_cast<int>(std::floor(widgetPosition.y())) - ImageControlBorder};
}

bool ImageControl::insideBorder(QPointF widgetPosition) const {
    return QRect(QPoint(), contentsRect().size()).contains(innerPosition(widgetPosition));
}

void ImageControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(contentsRect().topLeft(), picture);
    drawFrame(&painter);
}

void ImageControl::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    fitImage();
}

void ImageControl::fitImage() {
    const QSize inside = contentsRect().size().expandedTo(QSize(1, 1));
    if (inside == picture.size()) {
        return;
    }
    // Keep what was drawn so far; new area starts white.
    QImage resized(inside, QImage::Format_RGB32);
    resized.fill(Qt::white);
    if (!picture.isNull()) {
        QPainter painter(&resized);
        painter.drawImage(0, 0, picture);
    }
    picture = std::move(resized);
}

} // namespace quelvara
