#pragma once

#include <span>

class QWidget;

namespace quelvara {

// Tab goes through `dialog`'s controls as they are read, top to bottom and left to right, with
// the buttons that close it (`closingButtons`, by id) last, also as they are read. Called once
// every control that Tab reaches is built.
void tabInReadingOrder(QWidget& dialog, std::span<const int> closingButtons);

} // namespace quelvara
