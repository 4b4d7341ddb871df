/*
 * Adds an F10 action to a window that opens one menu and highlights an entry in it.
 */
#include "startup/menukey.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace quelvara {

void openMenuWithF10(QMainWindow& window, QMenu& menu) {
    auto* open = new QAction(&window);
    open->setShortcut(Qt::Key_F10);
    window.addAction(open);
    QMenuBar* bar = window.menuBar();
    // Items are examined at each press, so the highlight follows their current state; if none is
    // enabled, the menu opens without one.
    QObject::connect(open, &QAction::triggered, bar, [bar, &menu] {
        bar->setActiveAction(menu.menuAction());
        for (QAction* item : menu.actions()) {
            if (item->isEnabled() && !item->isSeparator()) {
                menu.setActiveAction(item);
                return;
            }
        }
    });
}

} // namespace quelvara
