/*
 * Moves a window, its size unchanged, to the centre of the primary screen's full or available
 * area; without a screen it stays where it is.
 */
#include "ui/controls/dialogplacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace quelvara {

void centreClientArea(QWidget& window, CentreOn area) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect client(QPoint(), window.size());
    client.moveCenter(area == CentreOn::WholeScreen ? screen->geometry().center()
                                                    : screen->availableGeometry().center());
    window.setGeometry(client);
}

} // namespace quelvara
