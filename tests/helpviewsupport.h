#pragma once

// Helpers the help viewer's test programs share.

#include "helpview/helpids.h"
#include "helpview/helpwindow.h"
#include "helpview/pagesmenu.h"

#include <QAction>
#include <QImage>
#include <QMetaType>
#include <QPainter>
#include <cstdlib>
#include <functional>

namespace testsupport {

// A page as the generator drew it, read from its PNG in the build folder (the program carries
// the pages only as packed pixels): at device pixel ratio `scale`, null when missing.
inline QImage pagePicture(int page, int scale = 1) {
    const QString name = scale == 1 ? QStringLiteral("%1.png").arg(200 + page)
                                    : QStringLiteral("%1@%2x.png").arg(200 + page).arg(scale);
    QImage image(QStringLiteral(QUELVARA_HELP_IMAGES_DIR "/") + name);
    image.setDevicePixelRatio(scale);
    return image;
}

// Only pixels, no ratio: what an image holds in its device pixels.
inline QImage devicePixels(const QImage& image) {
    QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    pixels.setDevicePixelRatio(1);
    return pixels;
}

// The pages from `page` one under the other in one image, each followed by its white gap, at
// device pixel ratio `scale`: what the viewer used to compose once at start, and what its views
// must still show.
inline QImage stripOf(const std::function<QImage(int)>& page, int scale = 1) {
    using namespace quelvara;
    QImage strip(QSize(PageWidth, StripHeight) * scale, QImage::Format_RGB32);
    strip.setDevicePixelRatio(scale);
    strip.fill(Qt::white);
    QPainter painter(&strip);
    for (int number = FirstPage; number <= LastPage; ++number) {
        painter.drawImage(QPointF(0, (number - FirstPage) * PageSpacing), page(number));
    }
    return strip;
}

// What a view of `size` page pixels must show with the strip's top at `stripTop`, in device
// pixels at the strip's ratio; by default the size of the page area, white band included.
inline QImage expectedView(const QImage& strip, qint64 stripTop,
                           QSize size = {quelvara::PageAreaWidth, quelvara::PageAreaHeight}) {
    const qreal scale = strip.devicePixelRatio();
    QImage view(size * scale, QImage::Format_RGB32);
    view.setDevicePixelRatio(scale);
    view.fill(Qt::white);
    if (std::abs(stripTop) < 2 * quelvara::StripHeight) {
        QPainter painter(&view);
        painter.drawImage(QPointF(0, static_cast<qreal>(stripTop)), strip);
    }
    return devicePixels(view);
}

// What `area` paints on a device of ratio `scale`, in device pixels.
inline QImage shownPixels(QWidget& area, int scale = 1) {
    QImage shown(area.size() * scale, QImage::Format_RGB32);
    shown.setDevicePixelRatio(scale);
    shown.fill(Qt::black);
    area.render(&shown);
    return devicePixels(shown);
}

// Which of "Anterior", "Siguiente", "Inicio" and "Fin" can be chosen.
struct MenuState {
    bool previous, next, first, last;
    bool operator==(const MenuState&) const = default;
};

inline MenuState menuState(const quelvara::HelpWindow& window) {
    using namespace quelvara;
    const PagesMenu& menu = window.pagesMenu();
    return {menu.action(PreviousPageCommand)->isEnabled(),
            menu.action(NextPageCommand)->isEnabled(), menu.action(FirstPageCommand)->isEnabled(),
            menu.action(LastPageCommand)->isEnabled()};
}

} // namespace testsupport

Q_DECLARE_METATYPE(testsupport::MenuState)
