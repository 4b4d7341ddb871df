/*
 * Builds the page menu and keeps its items in step with the page shown. The items share one stored
 * handler, which receives the id of the chosen command, and the actions are kept by id for later
 * lookup. buildPagesMenu has to run before followPage, which uses the actions it looks up without
 * testing them for null.
 */
#include "helpview/pagesmenu.h"

#include "helpview/helpids.h"
#include "helpview/helpresources.h"
#include "startup/menukey.h"

#include <QAction>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace quelvara {

void PagesMenu::buildPagesMenu(QMainWindow& window, std::function<void(int)> onCommand) {
    handler = std::move(onCommand);
    QMenuBar* bar = window.menuBar();
    // Inside the window even where a desktop offers a global menu: the page area sits below it.
    bar->setNativeMenuBar(false);
    QMenu* pages = bar->addMenu(QStringLiteral("Paginas"));
    addItem(*pages, "Anterior", PreviousPageCommand, PreviousPageImage);
    addItem(*pages, "Siguiente", NextPageCommand, NextPageImage);
    pages->addSeparator();
    addItem(*pages, "Inicio", FirstPageCommand, FirstPageMenuImage);
    addItem(*pages, "Fin", LastPageCommand, LastPageMenuImage);

    openMenuWithF10(window, *pages);
}

QAction* PagesMenu::addItem(QMenu& menu, const char* text, int id, int image) {
    QAction* item = menu.addAction(menuImageIcon(image), QString::fromUtf8(text));
    item->setObjectName(QString::number(id));
    item->setData(id);
    item->setIconVisibleInMenu(true);
    // The lambda holds `this`, so the PagesMenu must stay at its address as long as an action can
    // fire. The handler is read at that moment, and an empty one makes the choice do nothing.
    QObject::connect(item, &QAction::triggered, item, [this, id] {
        if (handler) {
            handler(id);
        }
    });
    actions.insert(id, item);
    return item;
}

void PagesMenu::followPage(int currentPage) {
    // Page 1 greys Anterior and Inicio, page 10 greys Siguiente and Fin; a page between them
    // leaves all four enabled.
    const bool atFirst = currentPage <= FirstPage;
    const bool atLast = currentPage >= LastPage;
    action(PreviousPageCommand)->setEnabled(!atFirst);
    action(FirstPageCommand)->setEnabled(!atFirst);
    action(NextPageCommand)->setEnabled(!atLast);
    action(LastPageCommand)->setEnabled(!atLast);
}

} // namespace quelvara
