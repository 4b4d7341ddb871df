#pragma once

#include <QWidget>
#include <span>

namespace quelvara {

// What a reader says for a control whose own text does not say what it is: an image, a "..."
// button, a box or list whose caption is a label of its own.
struct ControlName {
    int id;
    const char* name; // UTF-8
};

void nameControls(QWidget& dialog, std::span<const ControlName> names);

} // namespace quelvara
