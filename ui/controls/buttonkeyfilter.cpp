#include "ui/controls/buttonkeyfilter.h"

#include <QKeyEvent>
#include <QPushButton>

namespace quelvara {

namespace {

bool isEnter(const QKeyEvent& key) {
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    return enter && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

void ButtonKeyFilter::install(QPushButton* button) {
    button->setAutoDefault(false);
    button->installEventFilter(new ButtonKeyFilter(button));
}

bool ButtonKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && isEnter(*static_cast<QKeyEvent*>(event))) {
        auto* button = qobject_cast<QPushButton*>(watched);
        if (button && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
            button->click();
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quelvara
