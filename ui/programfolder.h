#pragma once

#include <QString>

namespace quelvara {

// The per-user folder that holds the work files and the favourite colours, ending with "/".
// Created when asked for. Should that fail, the path is still given, so the messages name it:
// the first copy of a changed table that cannot be kept there says so, and the file commands
// report the system's error. With no home folder to be found it is empty: no copy is kept, and
// the editor says so once; the file commands then use the working folder.
QString programFolder();

} // namespace quelvara
