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
    return DrawTarget{&picture,
                      [this] {
                          sharpStale = true;
                          update();
                      },
                      [this] {
                          sharpStale = true;
                          repaint();
                      },
                      &record};
}

QPoint ImageControl::innerPosition(QPointF widgetPosition) {
    // The pixel under the pointer, also at fractional device ratios.
    return {static_cast<int>(std::floor(widgetPosition.x())) - ImageControlBorder,
            static_cast<int>(std::floor(widgetPosition.y())) - ImageControlBorder};
}

bool ImageControl::insideBorder(QPointF widgetPosition) const {
    return QRect(QPoint(), contentsRect().size()).contains(innerPosition(widgetPosition));
}

const QImage& ImageControl::sharpImage(qreal ratio) {
    if (sharpStale || ratio != sharpRatio) {
        // Whole device pixels, rounded up: 982 pixels at 1.25 are 1,227.5.
        const QSize size(static_cast<int>(std::ceil(picture.width() * ratio)),
                         static_cast<int>(std::ceil(picture.height() * ratio)));
        sharp = QImage(size, QImage::Format_RGB32);
        sharp.fill(Qt::white);
        QPainter painter(&sharp);
        paintRecordedImage(painter, picture, record, picture.rect(), ratio);
        painter.end();
        sharp.setDevicePixelRatio(ratio);
        sharpRatio = ratio;
        sharpStale = false;
    }
    return sharp;
}

// Qt 6.4 tells nothing when the window moves to a screen of another ratio, so the ratio is
// compared on every paint.
void ImageControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    const QPoint inside = contentsRect().topLeft();
    if (ratio > 1) {
        // From a whole device pixel, so the picture's pixels meet the screen's one to one.
        const QPointF origin(std::round(inside.x() * ratio) / ratio,
                             std::round(inside.y() * ratio) / ratio);
        painter.drawImage(origin, sharpImage(ratio));
    } else {
        painter.drawImage(inside, picture);
    }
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
    PaintRecord kept;
    kept.restart(resized.rect(), qRgb(255, 255, 255));
    if (!picture.isNull()) {
        QPainter painter(&resized);
        painter.drawImage(0, 0, picture);
        if (record.complete())
            kept.append(record, resized.rect());
        else
            kept.addPicture(picture.rect() & resized.rect(), picture.copy(resized.rect()));
    }
    picture = std::move(resized);
    record = std::move(kept);
    sharpStale = true;
}

} // namespace quelvara
