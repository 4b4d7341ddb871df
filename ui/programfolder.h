#pragma once

#include <QString>

namespace quelvara {

// The per-user folder that holds the work files and the favourite colours, ending with "/".
// Created when asked for. Should that fail, the path is still given, so the messages name it:
// the first copy of a changed table that cannot be kept there says so, and the file commands
// report the system's error.
QString programFolder();

} // namespace quelvara
