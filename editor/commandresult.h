#pragma once

#include <QString>
#include <optional>

namespace quelvara {

// What the window must show after a core command; the drawing area redraws itself.
struct CommandResult {
    std::optional<QString> caption;   // the main window's new title
    std::optional<QString> message;   // one box titled "Programador"
    bool enableTableCommands = false; // a table now exists
};

} // namespace quelvara
