/*
 * Works as an event filter on the application object, which Qt runs ahead of filters set on single
 * widgets. An event is swallowed when isInput lists its type and its receiver belongs to the
 * blocked top-level window; the rest pass untouched.
 */
#include "ui/controls/inputblocker.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace quelvara {

namespace {

bool isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
        return true;
    default:
        return false;
    }
}

} // namespace

InputBlocker::InputBlocker(QWidget* window) : window(window) {
    if (window)
        QCoreApplication::instance()->installEventFilter(this);
}

InputBlocker::~InputBlocker() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool InputBlocker::eventFilter(QObject* watched, QEvent* event) {
    // The QPointer turns null once the window is destroyed, so a blocker that outlives it blocks
    // nothing. The widget test must precede the cast below.
    if (!window || !watched->isWidgetType() || !isInput(event->type()))
        return false;
    return static_cast<QWidget*>(watched)->window() == window;
}

} // namespace quelvara
