/*
 * Builds the menu bar and sends its items' commands through one handler. addItem ties each action
 * to a command id, stores it under that id and calls the handler with it when triggered;
 * setTableCommandsEnabled and checkItem later look actions up by the same id.
 */
#include "ui/mainmenu.h"

#include "startup/menukey.h"
#include "ui/commandids.h"
#include "ui/menucheckstyle.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace quelvara {

void MainMenu::buildMainMenu(QMainWindow& window, std::function<void(int)> onCommand) {
    handler = std::move(onCommand);
    QMenuBar* bar = window.menuBar();
    // Inside the window even where a desktop offers a global menu: the drawing area's place is
    // measured below it.
    bar->setNativeMenuBar(false);

    QMenu* operations = bar->addMenu(QString::fromUtf8("Operaciones"));
    addItem(*operations, "Nuevo", NewTableCommand);
    operations->addSeparator();
    addItem(*operations, "Leer", ReadCommand);
    operations->addSeparator();
    addItem(*operations, "Grabar", SaveCommand);
    operations->addSeparator();
    addItem(*operations, "Exportar a Bitmap Cortado", ExportCommand);
    operations->addSeparator();
    addItem(*operations, "Autor", AuthorCommand);
    operations->addSeparator();
    addItem(*operations, "Salir", ExitCommand);

    QMenu* mouse = bar->addMenu(QString::fromUtf8("Raton"));
    QMenu* left = mouse->addMenu(QString::fromUtf8("Izquierda"));
    QMenu* right = mouse->addMenu(QString::fromUtf8("Derecha"));
    // QWidget::setStyle does not take ownership, so the one style both submenus share is given to
    // their parent menu, which keeps it alive and deletes it.
    auto* marks = new MenuCheckStyle();
    marks->setParent(mouse);
    left->setStyle(marks);
    right->setStyle(marks);

    auto* leftOptions = optionGroup(left);
    // setChecked emits no triggered signal, so the initial choice does not call the handler.
    addItem(*left, "Editar Texto y Colores", EditCellCommand, leftOptions)->setChecked(true);
    addItem(*left, "Copiar celda", CopyCellCommand, leftOptions);
    addItem(*left, "Pegar celda", PasteCellCommand, leftOptions);

    auto* rightOptions = optionGroup(right);
    addItem(*right, "Captar Color", CaptureColorCommand, rightOptions)->setChecked(true);
    addItem(*right, "Mis Colores Favoritos", FavouriteColorsCommand, rightOptions);

    openMenuWithF10(window, *operations);
}

QActionGroup* MainMenu::optionGroup(QMenu* menu) {
    // Kept exclusive by checkItem: an exclusive group would be drawn with radio bullets, and these
    // items carry check marks.
    auto* group = new QActionGroup(menu);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    return group;
}

QAction* MainMenu::addItem(QMenu& menu, const char* text, int id, QActionGroup* options) {
    QAction* item = menu.addAction(QString::fromUtf8(text));
    item->setObjectName(QString::number(id));
    item->setData(id);
    if (options != nullptr) {
        item->setCheckable(true);
        options->addAction(item);
    }
    // The lambda holds `this`, so the MainMenu has to outlive the window's use of these actions.
    QObject::connect(item, &QAction::triggered, item, [this, id] {
        if (handler) {
            handler(id);
        }
    });
    actions.insert(id, item);
    return item;
}

void MainMenu::setTableCommandsEnabled(bool enabled) {
    for (int id : {SaveCommand, ExportCommand}) {
        if (QAction* item = action(id)) {
            item->setEnabled(enabled);
        }
    }
}

// Checks one option and unchecks the others of its group: CopyCellCommand clears the edit and
// paste items but leaves the "Derecha" menu alone. Ids outside a group are ignored. A click only
// toggles the clicked item itself, so the choice becomes exclusive again only through this call.
void MainMenu::checkItem(int id) {
    QAction* item = action(id);
    if (item == nullptr || item->actionGroup() == nullptr) {
        return;
    }
    for (QAction* option : item->actionGroup()->actions()) {
        option->setChecked(option == item);
    }
}

} // namespace quelvara
