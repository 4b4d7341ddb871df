#pragma once

#include <QHash>
#include <functional>

class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;

namespace quelvara {

// The main window's menu bar. Every item's QAction carries its command id as objectName and
// data; choosing an item hands that id to the window's command handler.
class MainMenu {
public:
    void buildMainMenu(QMainWindow& window, std::function<void(int)> onCommand);

    QAction* action(int id) const { return actions.value(id); }
    void enableTableCommands() { setTableCommandsEnabled(true); }
    void setTableCommandsEnabled(bool enabled);
    void checkItem(int id); // the group of options it belongs to drops its other mark

private:
    static QActionGroup* optionGroup(QMenu* menu);
    QAction* addItem(QMenu& menu, const char* text, int id, QActionGroup* options = nullptr);

    QHash<int, QAction*> actions;
    std::function<void(int)> handler;
};

} // namespace quelvara
