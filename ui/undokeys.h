#pragma once

#include <functional>

class QWidget;

namespace quelvara {

// Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo, whenever `window` takes input: it is the active
// window, it is enabled, and no modal window is up. A text box with the focus keeps the keys
// for its own typing; in any other window they are not the table's.
void installUndoKeys(QWidget& window, std::function<void()> undo, std::function<void()> redo);

// Whether `window` takes input as above.
bool takesUndoKeys(const QWidget& window);

} // namespace quelvara
