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

} // namespace

void settle() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
}

QImage grabWindow(QWidget& window) {
    settle();
    const QImage inside = window.grab().toImage();
    QImage picture(inside.width(), inside.height() + TitleBarHeight, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    drawTitleBar(painter, picture.width(), window.windowTitle());
    painter.drawImage(0, TitleBarHeight, inside);
    return picture;
}

QImage grabWindowWithMenus(QWidget& window, const QList<QMenu*>& menus, QRect crop) {
    QImage picture = grabWindow(window);
    const QPoint origin = window.mapToGlobal(QPoint(0, 0)) - QPoint(0, TitleBarHeight);
    QRect covered = picture.rect();
    for (QMenu* menu : menus) {
        covered |= QRect(menu->pos() - origin, menu->size());
    }
    QImage canvas(covered.size(), QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.drawImage(-covered.topLeft(), picture);
    for (QMenu* menu : menus) {
        const QPoint at = menu->pos() - origin - covered.topLeft();
        painter.drawImage(at, menu->grab().toImage());
        painter.setPen(QColor(0x70, 0x70, 0x70)); // the shadowless popups need an edge
        painter.drawRect(QRect(at, menu->size()).adjusted(0, 0, -1, -1));
    }
    painter.end();
    return crop.isEmpty() ? canvas : canvas.copy(crop.translated(-covered.topLeft()));
}

} // namespace quelvara
