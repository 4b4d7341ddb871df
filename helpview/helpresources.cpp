/*
 * Picks one of two sets of embedded images by screen scale, builds the resource paths for that
 * set, and loads images and menu icons through them.
 */
#include "helpview/helpresources.h"

#include "helpview/helpids.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

namespace quelvara {

int helpImageScale(qreal devicePixelRatio) {
    return devicePixelRatio >= 1.5 ? 2 : 1;
}

int screenHelpImageScale() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the ratio counts as 1.0, which gives scale 1.
    return helpImageScale(screen != nullptr ? screen->devicePixelRatio() : 1.0);
}

QString helpImagePath(int number, int scale) {
    return scale == 1 ? QStringLiteral(":/helpview/%1.png").arg(number)
                      : QStringLiteral(":/helpview/%1@%2x.png").arg(number).arg(scale);
}

QString helpPagePath(int page, int scale) {
    // Pages map onto consecutive image numbers: page 10 gives 201 + 10 - 1 = 210.
    const int number = FirstPageImage + page - FirstPage;
    return scale == 1 ? QStringLiteral(":/helpview/%1.rgb.zst").arg(number)
                      : QStringLiteral(":/helpview/%1@%2x.rgb.zst").arg(number).arg(scale);
}

QImage loadHelpImage(int number, int scale) {
    QImage image(helpImagePath(number, scale));
    // Keeps the logical size the same in both sets; otherwise a scale 2 image would appear twice
    // as large.
    image.setDevicePixelRatio(scale);
    return image;
}

QIcon menuImageIcon(int number, int scale) {
    const QImage image = loadHelpImage(number, scale);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

} // namespace quelvara
