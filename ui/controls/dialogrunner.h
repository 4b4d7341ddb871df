#pragma once

class QDialog;
class QWidget;
class QWindow;

namespace quelvara {

// Shows the dialog and waits for it in a local event loop, so the rest of the program keeps
// handling its menus and mouse (never QDialog::exec). Returns the dialog's result; when the
// application is told to quit meanwhile the dialog counts as cancelled (QDialog::Rejected) and
// is closed.
int runDialog(QDialog& dialog);

// Runs a message box as runDialog does, so that it is always seen and blocks only `owner`:
// it opens transient for the program's topmost window at that moment (an always-on-top dialog
// included) and non-modal, since window modality would block that window's whole family too;
// `owner`'s window takes no input while the box is open. When it closes, the window that was
// active is again, with the focus on the control that had it.
int runBox(QDialog& box, QWidget* owner);

// The window a box opening now goes above: an always-on-top window of the program, else the
// active window, else `fallback`'s window; or what lies over that one (the colour chooser over
// its dialog, a box over a box). Never `except`.
QWindow* topmostWindow(const QWidget* except, const QWidget* fallback);

// Before an always-on-top dialog is shown: where the platform has no "always on top"
// (Wayland), the program's main window becomes its transient parent so that it stays above
// it; elsewhere it stays parentless.
void stackAlwaysOnTop(QDialog& dialog, bool platformHasAlwaysOnTop);
bool platformHasAlwaysOnTop();

} // namespace quelvara
