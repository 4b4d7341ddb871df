#pragma once

class QMainWindow;
class QMenu;

namespace quelvara {

// F10 opens `menu` of the window's menu bar with its first item that can be chosen highlighted,
// so Return chooses it, as on the desktops users come from.
void openMenuWithF10(QMainWindow& window, QMenu& menu);

} // namespace quelvara
