#pragma once

class QDialog;

namespace quelvara {

// Shows the dialog and waits for it in a local event loop, so the rest of the program keeps
// handling its menus and mouse (never QDialog::exec). Returns the dialog's result; when the
// application is told to quit meanwhile the dialog counts as cancelled (QDialog::Rejected) and
// is closed.
int runDialog(QDialog& dialog);

} // namespace quelvara
