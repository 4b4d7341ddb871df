/*
 * Runs dialogs in a nested event loop and arranges their stacking and input around it. runBox
 * picks the window to open above, makes it the box's transient parent, disables the owner's window
 * and hands over to runDialog, which shows the dialog and waits for its finished signal. Transient
 * parents are set before the dialog is shown, and the owner's window is enabled again when runBox
 * is left.
 */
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
    // winId() creates the native window; until then windowHandle() is null.
    box.winId();
    box.windowHandle()->setTransientParent(above);
    // Disabled by hand, as a box's owner is; one disabled already (a box over a box) stays so.
    QPointer<QWidget> blocked = owner ? owner->window() : nullptr;
    // Forgetting a window that was already disabled keeps this box's end from enabling it while
    // the outer box is still open.
    if (blocked && !blocked->isEnabled())
        blocked = nullptr;
    // Disabling the window takes the focus from its child, so it is noted first. Both pointers are
    // guarded because either widget may be destroyed while the loop runs.
    QPointer<QWidget> focus = blocked ? blocked->focusWidget() : nullptr;
    if (blocked)
        blocked->setEnabled(false);
    const InputBlocker blocker(blocked);
    // Declared after blocker, so it runs before blocker is destroyed.
    const auto unblock = qScopeGuard([&] {
        if (!blocked)
            return;
        blocked->setEnabled(true);
        if (focus)
            focus->setFocus();
    });
    return runDialog(box);
}

QWindow* topmostWindow(const QWidget* except, const QWidget* fallback) {
    QWidget* active = QApplication::activeWindow();
    // An active always-on-top window wins even over a newer one.
    if (canStackOn(active, except) && staysOnTop(*active))
        return active->windowHandle();
    // The newest always-on-top window: topLevelWindows() lists windows as they were made.
    QWindow* onTop = nullptr;
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        for (const QWidget* widget : widgets) {
            if (widget->windowHandle() == window && canStackOn(widget, except) &&
                staysOnTop(*widget))
                onTop = window;
        }
    }
    if (onTop)
        return onTop;
    if (canStackOn(active, except))
        return active->windowHandle();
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
