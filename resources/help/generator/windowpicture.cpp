/*
 * Paints live widgets into images with a drawn title bar. grabWindow produces the basic picture,
 * and grabWindowWithMenus starts from it, widens the canvas to hold the popups, then crops.
 * Positions start at the title bar's top left corner, so the window's own content begins 26 pixels
 * down.
 */
#include "windowpicture.h"

#include <QApplication>
#include <QFont>
#include <QMenu>
#include <QPainter>
#include <QWidget>

namespace quelvara {

namespace {

constexpr int TitleBarHeight = 26;

void drawTitleBar(QPainter& painter, int width, const QString& title) {
    painter.fillRect(QRect(0, 0, width, TitleBarHeight), QColor(0x3b, 0x4a, 0x63));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(10, 0, width - 20, TitleBarHeight), Qt::AlignVCenter | Qt::AlignLeft,
                     title);
}

// A white image of `size` page pixels at the device pixel ratio of what is drawn into it.
QImage whiteCanvas(QSize size, qreal ratio) {
    // The buffer is counted in device pixels: 100 x 50 at ratio 2 allocates 200 x 100. Setting the
    // ratio afterwards lets painters keep working in page pixels.
    QImage canvas(size * ratio, QImage::Format_ARGB32);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(Qt::white);
    return canvas;
}

} // namespace

QImage cropLogical(const QImage& image, QRect rect) {
    const qreal ratio = image.devicePixelRatio();
    // QImage::copy counts device pixels, so at ratio 2 a rect at (10, 20) of 30 x 40 becomes (20,
    // 40) of 60 x 80.
    QImage cropped = image.copy(QRect(rect.topLeft() * ratio, rect.size() * ratio));
    cropped.setDevicePixelRatio(ratio);
    return cropped;
}

void settle() {
    // Handling one event can post others, such as a layout request followed by a repaint, so one
    // pass may not be enough.
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
}

QImage grabWindow(QWidget& window) {
    settle();
    const QImage inside = window.grab().toImage();
    const QSize size = inside.deviceIndependentSize().toSize();
    QImage picture =
        whiteCanvas(QSize(size.width(), size.height() + TitleBarHeight), inside.devicePixelRatio());
    QPainter painter(&picture);
    drawTitleBar(painter, size.width(), window.windowTitle());
    painter.drawImage(0, TitleBarHeight, inside);
    return picture;
}

QImage grabWindowWithMenus(QWidget& window, const QList<QMenu*>& menus, QRect crop) {
    QImage picture = grabWindow(window);
    const qreal ratio = picture.devicePixelRatio();
    // Global position of the picture's corner, not the window's: for a window at (100, 100) it is
    // (100, 74), so a menu at (110, 120) lands at (10, 46).
    const QPoint origin = window.mapToGlobal(QPoint(0, 0)) - QPoint(0, TitleBarHeight);
    QRect covered(QPoint(0, 0), picture.deviceIndependentSize().toSize());
    for (QMenu* menu : menus) {
        // A menu reaching past the left or top edge makes the corner of `covered` negative;
        // subtracting that corner below moves everything back onto the canvas.
        covered |= QRect(menu->pos() - origin, menu->size());
    }
    QImage canvas = whiteCanvas(covered.size(), ratio);
    QPainter painter(&canvas);
    painter.drawImage(-covered.topLeft(), picture);
    for (QMenu* menu : menus) {
        const QPoint at = menu->pos() - origin - covered.topLeft();
        painter.drawImage(at, menu->grab().toImage());
        painter.setPen(QColor(0x70, 0x70, 0x70)); // the shadowless popups need an edge
        // A one-pixel pen draws a rectangle one pixel wider and taller than its size, hence the
        // -1.
        painter.drawRect(QRect(at, menu->size()).adjusted(0, 0, -1, -1));
    }
    // The painter would still be active while the result is made from the canvas, so it is closed
    // first.
    painter.end();
    if (crop.isEmpty()) {
        return canvas;
    }
    return cropLogical(canvas, crop.translated(-covered.topLeft()));
}

} // namespace quelvara
