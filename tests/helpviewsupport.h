#pragma once

// Helpers the help viewer's test programs share.

#include "helpview/helpids.h"
#include "helpview/helpwindow.h"
#include "helpview/pagesmenu.h"

#include <QAction>
#include <QImage>
#include <QMetaType>
#include <QPainter>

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

// What the page area must show for the strip at `stripTop`.
inline QImage expectedView(const QImage& strip, qint64 stripTop) {
    QImage view(quelvara::PageWidth, quelvara::PageHeight, QImage::Format_RGB32);
    view.fill(Qt::white);
    QPainter painter(&view);
    painter.drawImage(QPointF(0, static_cast<qreal>(stripTop)), strip);
    return view;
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
