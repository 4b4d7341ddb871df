#pragma once

#include <QString>

namespace quelvara {

// The per-user folder that holds the work files and the favourite colours, ending with "/".
// Created when asked for; should that fail, the file commands report the system's error.
QString programFolder();

} // namespace quelvara
