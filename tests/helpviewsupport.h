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
