#include "ui/controls/imagecontrol.h"

#include "ui/controls/blankimage.h"
#include "ui/controls/gridaccessible.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace quelvara {

// The base class gets no parent: a parent given while it is being built announces the widget to
// readers, and the plain interface they would get then stays cached for the widget.
ImageControl::ImageControl(QWidget* parent) : QFrame(nullptr) {
    installGridAccessible();
    if (parent)
        setParent(parent);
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
                      &record,
                      [this](QRgb color) { clearPicture(color); },
                      [this] { makePixels(); }};
}

const QImage& ImageControl::image() {
    makePixels();
    return picture;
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
    if (blankColor) {
        // One colour at any ratio: no sharp copy needed.
        painter.fillRect(QRect(inside, picture.size()), QColor(*blankColor));
    } else if (ratio > 1) {
        // From a whole device pixel, so the picture's pixels meet the screen's one to one.
        const QPointF origin(std::round(inside.x() * ratio) / ratio,
                             std::round(inside.y() * ratio) / ratio);
        painter.drawImage(origin, sharpImage(ratio));
    } else {
        painter.drawImage(inside, picture);
    }
    drawFrame(&painter);
    // On screen only: the image, which colour captures read, never holds the mark.
    if (keyPresses && hasFocus())
        drawFocusMark(painter);
}

void ImageControl::setKeyPresses(bool on) {
    keyPresses = on;
    setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
}

void ImageControl::setFocusGrid(QSize cells, int side) {
    grid = cells;
    gridSide = side;
    focus = QPoint(0, 0);
    update();
}

QRect ImageControl::focusRect() const {
    const QRect inside = contentsRect();
    if (grid.isEmpty())
        return inside.adjusted(2, 2, -3, -3);
    // In the gaps round the square's box, which stays whole; a stroke covers one pixel more.
    return QRect(inside.topLeft() + QPoint(focus.x(), focus.y()) * gridSide + QPoint(2, 2),
                 QSize(gridSide, gridSide));
}

QRect ImageControl::squareRect(QPoint square) const {
    return QRect(contentsRect().topLeft() + square * gridSide, QSize(gridSide, gridSide));
}

QPoint ImageControl::keyPressPosition() const {
    const QRect inside = contentsRect();
    if (grid.isEmpty())
        return inside.center();
    return inside.topLeft() + QPoint(focus.x(), focus.y()) * gridSide +
           QPoint(gridSide / 2, gridSide / 2);
}

void ImageControl::drawFocusMark(QPainter& painter) const {
    // Dots over a white line show on any colour.
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(focusRect());
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(focusRect());
}

void ImageControl::sendMouse(QEvent::Type type, Qt::MouseButton button) {
    const QPointF at = keyPressPosition();
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, at, mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &event);
}

void ImageControl::pressByKey(Qt::MouseButton button) {
    const QPointer<ImageControl> alive(this);
    sendMouse(QEvent::MouseButtonPress, button);
    // What the press opened may have closed the dialog and this control with it.
    if (!alive)
        return;
    sendMouse(QEvent::MouseButtonRelease, button);
    if (alive && !grid.isEmpty())
        sendMouse(QEvent::MouseMove, Qt::NoButton); // shows what the press changed
}

void ImageControl::moveFocus(int columns, int rows) {
    const QPoint moved(std::clamp(focus.x() + columns, 0, grid.width() - 1),
                       std::clamp(focus.y() + rows, 0, grid.height() - 1));
    if (moved == focus)
        return;
    focus = moved;
    update();
    sendMouse(QEvent::MouseMove, Qt::NoButton);
    GridAccessible::focusMoved(*this);
}

void ImageControl::keyPressEvent(QKeyEvent* event) {
    if (!keyPresses) {
        QFrame::keyPressEvent(event);
        return;
    }
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    const bool arrows = !grid.isEmpty();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        pressByKey(Qt::LeftButton);
        return;
    case Qt::Key_Menu:
        pressByKey(Qt::RightButton);
        return;
    case Qt::Key_F10:
        if (!shift)
            break;
        pressByKey(Qt::RightButton);
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!arrows)
            break;
        moveFocus(event->key() == Qt::Key_Left    ? -1
                  : event->key() == Qt::Key_Right ? 1
                                                  : 0,
                  event->key() == Qt::Key_Up     ? -1
                  : event->key() == Qt::Key_Down ? 1
                                                 : 0);
        return;
    default:
        break;
    }
    QFrame::keyPressEvent(event);
}

void ImageControl::contextMenuEvent(QContextMenuEvent* event) {
    // The Menu key has pressed already; there is no menu to offer.
    if (keyPresses)
        event->accept();
    else
        QFrame::contextMenuEvent(event);
}

void ImageControl::focusInEvent(QFocusEvent* event) {
    QFrame::focusInEvent(event);
    update();
}

void ImageControl::focusOutEvent(QFocusEvent* event) {
    QFrame::focusOutEvent(event);
    update();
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
    if (picture.isNull() || blankColor) {
        // Nothing drawn yet: the picture stays one colour, its pixels made when first drawn on.
        const QRgb color = blankColor.value_or(qRgb(255, 255, 255));
        picture = untouchedImage(inside);
        blankColor = color;
        record.restart(picture.rect(), color);
        sharpStale = true;
        return;
    }
    // Keep what was drawn so far; new area starts white.
    QImage resized = blankImage(inside, qRgb(255, 255, 255));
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

// Until something is drawn, a picture is only its colour: the drawing area's 2 MB of pixels
// are made when the first table is, not at the program's start.
void ImageControl::makePixels() {
    if (!blankColor)
        return;
    picture = blankImage(picture.size(), *blankColor);
    blankColor.reset();
}

void ImageControl::clearPicture(QRgb color) {
    if (blankColor)
        blankColor = color;
    else
        picture.fill(color);
}

} // namespace quelvara
