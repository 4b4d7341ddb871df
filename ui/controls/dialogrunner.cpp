#include "ui/controls/dialogrunner.h"

#include "ui/controls/inputblocker.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QMainWindow>
#include <QPointer>
#include <QScopeGuard>
#include <QWindow>

namespace quelvara {

namespace {

bool staysOnTop(const QWidget& window) {
    return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// A candidate needs a native window, because topmostWindow returns its handle. Comparing the exact
// type leaves out popups, tool windows and tooltips.
bool canStackOn(const QWidget* window, const QWidget* except) {
    return window && window != except && window->isVisible() && window->windowHandle() &&
           (window->windowType() == Qt::Window || window->windowType() == Qt::Dialog);
}

// The program's visible windows a box may stack on, as they were made: topLevelWindows() lists
// them in that order.
QList<const QWidget*> stackableWindows(const QWidget* except) {
    QList<const QWidget*> windows;
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (const QWindow* window : QGuiApplication::topLevelWindows()) {
        for (const QWidget* widget : widgets) {
            if (widget->windowHandle() == window && canStackOn(widget, except))
                windows << widget;
        }
    }
    return windows;
}

const QWidget* newestOnTop(const QList<const QWidget*>& windows) {
    const QWidget* newest = nullptr;
    for (const QWidget* window : windows) {
        if (staysOnTop(*window))
            newest = window;
    }
    return newest;
}

// What lies over `base`: the newest window transient for it, and so on up. The colour chooser
// lies over its dialog, a box over a box; a box under them would be hidden, and a box under a
// window-modal chooser also blocked by it.
const QWidget* stackedOn(const QList<const QWidget*>& windows, const QWidget* base) {
    for (qsizetype step = 0; step < windows.size(); ++step) {
        const QWidget* over = nullptr;
        for (const QWidget* window : windows) {
            if (window->windowHandle()->transientParent() == base->windowHandle())
                over = window;
        }
        if (!over)
            break;
        base = over;
    }
    return base;
}

QWindow* mainWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(window) && window->windowHandle())
            return window->windowHandle();
    }
    return nullptr;
}

} // namespace

int runDialog(QDialog& dialog) {
    if (staysOnTop(dialog))
        stackAlwaysOnTop(dialog, platformHasAlwaysOnTop());
    QEventLoop loop;
    bool finished = false;
    int result = QDialog::Rejected;
    auto connection = QObject::connect(&dialog, &QDialog::finished, &loop, [&](int code) {
        finished = true;
        result = code;
        loop.quit();
    });
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    // QCoreApplication::exit() ends every running event loop, this one included.
    loop.exec();
    // Cut before the locals that the lambda refers to go out of scope.
    QObject::disconnect(connection);
    if (!finished) {
        dialog.hide();
        return QDialog::Rejected;
    }
    return result;
}

int runBox(QDialog& box, QWidget* owner) {
    box.setWindowModality(Qt::NonModal);
    QWindow* above = topmostWindow(&box, owner);
    box.winId();
    box.windowHandle()->setTransientParent(above);
    // Disabled by hand, as a box's owner is; one disabled already (a box over a box) stays so.
    QPointer<QWidget> blocked = owner ? owner->window() : nullptr;
    if (blocked && !blocked->isEnabled())
        blocked = nullptr;
    QPointer<QWidget> focus = blocked ? blocked->focusWidget() : nullptr;
    // The keyboard goes back where the person was, whichever window that is.
    QPointer<QWidget> wasActive = QApplication::activeWindow();
    QPointer<QWidget> hadFocus = wasActive ? wasActive->focusWidget() : nullptr;
    if (blocked)
        blocked->setEnabled(false);
    const InputBlocker blocker(blocked);
    const auto unblock = qScopeGuard([&] {
        if (blocked) {
            blocked->setEnabled(true);
            if (focus)
                focus->setFocus();
        }
        if (!wasActive || !wasActive->isVisible())
            return;
        wasActive->activateWindow();
        if (hadFocus)
            hadFocus->setFocus();
    });
    return runDialog(box);
}

QWindow* topmostWindow(const QWidget* except, const QWidget* fallback) {
    const QList<const QWidget*> windows = stackableWindows(except);
    const QWidget* active = QApplication::activeWindow();
    const QWidget* base = windows.contains(active) && staysOnTop(*active) ? active : nullptr;
    if (!base)
        base = newestOnTop(windows);
    if (!base && windows.contains(active))
        base = active;
    if (base)
        return stackedOn(windows, base)->windowHandle();
    return fallback && fallback->window()->windowHandle() ? fallback->window()->windowHandle()
                                                          : nullptr;
}

void stackAlwaysOnTop(QDialog& dialog, bool platformHasAlwaysOnTop) {
    if (platformHasAlwaysOnTop || dialog.parentWidget())
        return;
    dialog.winId();
    dialog.windowHandle()->setTransientParent(mainWindow());
}

bool platformHasAlwaysOnTop() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace quelvara
