#include "ui/undokeys.h"

#include <QApplication>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace quelvara {

namespace {

// The window's own keys: in a dialog they stay the focused text box's, or do nothing, so they
// never change the table out of sight.
void addShortcut(QWidget& window, const QList<QKeySequence>& keys, std::function<void()> act) {
    auto* shortcut = new QShortcut(&window);
    shortcut->setKeys(keys);
    shortcut->setContext(Qt::WindowShortcut);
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
    return QApplication::activeWindow() == &window;
}

void installUndoKeys(QWidget& window, std::function<void()> undo, std::function<void()> redo) {
    addShortcut(window, {QKeySequence(Qt::CTRL | Qt::Key_Z)}, std::move(undo));
    addShortcut(
        window,
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
        std::move(redo));
}

} // namespace quelvara
