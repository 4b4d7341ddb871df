#include "ui/controls/buttonkeyfilter.h"

#include <QKeyEvent>
#include <QPushButton>

namespace quelvara {

namespace {

bool isEnter(const QKeyEvent& key) {
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

bool isPlain(const QKeyEvent& key) {
    return (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

void ButtonKeyFilter::install(QPushButton* button) {
    button->setAutoDefault(false);
    button->installEventFilter(new ButtonKeyFilter(button));
}

bool ButtonKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && isEnter(*static_cast<QKeyEvent*>(event))) {
        // Enter with a modifier presses nothing: passed on, a keypad Enter with Ctrl, Alt or
        // Shift would still press the dialog's default button.
        const auto& key = *static_cast<QKeyEvent*>(event);
        auto* button = qobject_cast<QPushButton*>(watched);
        if (button && isPlain(key) && !key.isAutoRepeat()) {
            button->click();
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quelvara
