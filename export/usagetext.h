#pragma once

#include <QString>

namespace quelvara {

// What --help prints: every form of the command, from the table of output formats and the
// export's limits; no line is wider than 80 columns.
QString usageText();

} // namespace quelvara
