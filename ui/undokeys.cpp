#include "ui/undokeys.h"

#include "ui/cellproperties/cellpropertiesdialog.h"

#include <QApplication>
#include <QKeySequence>
#include <QShortcut>

namespace quelvara {

namespace {

// Application-wide, so the keys also reach the table from the cell editor's own window; the
// handler then keeps them to the windows that may use them.
void addShortcut(QWidget& window, const QList<QKeySequence>& keys, std::function<void()> act) {
    auto* shortcut = new QShortcut(&window);
    shortcut->setKeys(keys);
    shortcut->setContext(Qt::ApplicationShortcut);
    shortcut->setAutoRepeat(true);
    QObject::connect(shortcut, &QShortcut::activated, &window, [&window, act = std::move(act)] {
        if (takesUndoKeys(window))
            act();
    });
}

} // namespace

bool takesUndoKeys(const QWidget& window) {
    if (!window.isEnabled() || QApplication::activeModalWidget())
        return false;
    const QWidget* active = QApplication::activeWindow();
    return active == &window || qobject_cast<const CellPropertiesDialog*>(active);
}

void installUndoKeys(QWidget& window, std::function<void()> undo, std::function<void()> redo) {
    addShortcut(window, {QKeySequence(Qt::CTRL | Qt::Key_Z)}, std::move(undo));
    addShortcut(
        window,
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
        std::move(redo));
}

} // namespace quelvara
