#include "helpview/pagearea.h"

#include "helpview/helpids.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace quelvara {

PageArea::PageArea(QWidget* parent) : QWidget(parent) {
    setObjectName(QString::number(PageAreaId));
    setFixedSize(PageAreaWidth, PageAreaHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true); // moves without a button name the page too
    setFocusPolicy(Qt::NoFocus);
}

void PageArea::showImage(const QImage* image) {
    source = image;
    update();
}

void PageArea::mouseDoubleClickEvent(QMouseEvent* event) {
    QMouseEvent press(QEvent::MouseButtonPress, event->position(), event->scenePosition(),
                      event->globalPosition(), event->button(), event->buttons(),
                      event->modifiers(), event->pointingDevice());
    QCoreApplication::sendEvent(this, &press);
    event->setAccepted(press.isAccepted());
}

void PageArea::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The image may carry a device pixel ratio: places here are in its logical pixels.
    const QRect shown = source == nullptr
                            ? QRect()
                            : QRect(QPoint(), source->deviceIndependentSize().toSize()) & rect();
    const QRect dirty = event->rect();
    if (shown.isValid()) {
        const QRect copied = shown & dirty;
        const qreal ratio = source->devicePixelRatio();
        painter.drawImage(copied, *source,
                          QRectF(QPointF(copied.topLeft()) * ratio, QSizeF(copied.size()) * ratio));
    }
    // The band right of the image (and below it, were it shorter) stays white.
    for (const QRect& part : (QRegion(dirty) - shown)) {
        painter.fillRect(part, Qt::white);
    }
}

} // namespace quelvara
