#pragma once

#include <QHash>
#include <functional>

class QAction;
class QMainWindow;
class QMenu;

namespace quelvara {

// The "Paginas" menu: every item's QAction carries its command id as objectName and data, and
// shows its arrow image beside the text.
class PagesMenu {
public:
    void buildPagesMenu(QMainWindow& window, std::function<void(int)> onCommand);

    QAction* action(int id) const { return actions.value(id); }

    // Grey what cannot move further from `currentPage`; everything else enabled.
    void followPage(int currentPage);

private:
    QAction* addItem(QMenu& menu, const char* text, int id, int image);

    QHash<int, QAction*> actions;
    std::function<void(int)> handler;
};

} // namespace quelvara
