/*
 * Paints the small images of the help menu and its viewer with QPainter. Both arrow functions
 * follow one path: a blank opaque canvas, shapes in logical units, the painter ended, then an
 * optional horizontal flip. The icon is built apart from them, on its own transparent canvas at a
 * fixed size.
 */
#include "menuimages.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace quelvara {

namespace {

// Side in logical units; the arrow coordinates below are laid out inside 0 to 16, whatever the
// scale.
constexpr int MenuImageSize = 16;

// Drawn pointing right, then mirrored: both arrows of a pair stay exact mirror images.
QImage mirroredWhenLeft(const QImage& right, bool pointsLeft) {
    return pointsLeft ? right.mirrored(true, false) : right;
}

QImage blankMenuImage(QColor background, int scale) {
    QImage image(MenuImageSize * scale, MenuImageSize * scale, QImage::Format_RGB888);
    // Has to precede the painter, which then maps logical units to pixels: at scale 2, a point at
    // 12.5 falls on pixel 25 of 32.
    image.setDevicePixelRatio(scale);
    image.fill(background);
    return image;
}

} // namespace

QImage drawCurvedArrow(bool pointsLeft, QColor background, int scale) {
    QImage image = blankMenuImage(background, scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor blue(0x1f, 0x5f, 0xd0);
    QPainterPath arc;
    arc.moveTo(2.5, 12.5);
    arc.cubicTo(2.5, 4.0, 11.0, 2.5, 12.0, 8.0);
    painter.setPen(QPen(blue, 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(arc);
    QPainterPath head;
    head.moveTo(8.5, 7.0);
    head.lineTo(15.0, 7.0);
    head.lineTo(12.0, 12.5);
    head.closeSubpath();
    // The filled head goes on last and without an outline, covering the arc's end at (12, 8).
    painter.setPen(Qt::NoPen);
    painter.setBrush(blue);
    painter.drawPath(head);
    // The painter has to let go of the image before it is copied or mirrored.
    painter.end();
    return mirroredWhenLeft(image, pointsLeft);
}

QImage drawEndArrow(bool pointsLeft, QColor background, int scale) {
    QImage image = blankMenuImage(background, scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor green(0x1e, 0x9a, 0x3a);
    QPainterPath arrow;
    arrow.moveTo(1.5, 6.0);
    arrow.lineTo(7.5, 6.0);
    arrow.lineTo(7.5, 2.5);
    arrow.lineTo(13.0, 8.0);
    arrow.lineTo(7.5, 13.5);
    arrow.lineTo(7.5, 10.0);
    arrow.lineTo(1.5, 10.0);
    arrow.closeSubpath();
    painter.setPen(QPen(green.darker(130), 1.0));
    painter.setBrush(green);
    painter.drawPath(arrow);
    painter.fillRect(QRectF(13.5, 2.5, 2.0, 11.0), green.darker(130)); // the end it runs to
    painter.end();
    return mirroredWhenLeft(image, pointsLeft);
}

QImage drawHelpIcon() {
    QImage image(48, 48, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so even the transparent ground has to be filled in.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A page with a folded corner ...
    QPainterPath page;
    page.moveTo(8, 3);
    page.lineTo(31, 3);
    page.lineTo(40, 12);
    page.lineTo(40, 45);
    page.lineTo(8, 45);
    page.closeSubpath();
    painter.setPen(QPen(QColor(0x50, 0x5a, 0x6a), 1.5));
    painter.setBrush(Qt::white);
    painter.drawPath(page);
    painter.setBrush(QColor(0xdd, 0xe3, 0xec));
    // Shares the page's cut edge from (31, 3) to (40, 12), so the flap fits the corner; the page's
    // pen is still set and outlines it.
    painter.drawPolygon(QPolygonF({QPointF(31, 3), QPointF(31, 12), QPointF(40, 12)}));
    // ... carrying a blue question mark.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1f, 0x5f, 0xd0));
    painter.drawEllipse(QPointF(24, 28), 12, 12);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(19);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The box is centred on (24, 28) like the disc, as 12 + 24 / 2 = 24 and 16 + 24 / 2 = 28.
    painter.drawText(QRectF(12, 16, 24, 24), Qt::AlignCenter, QStringLiteral("?"));
    painter.end();
    return image;
}

} // namespace quelvara
