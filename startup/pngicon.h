#pragma once

#include <QIcon>
#include <QString>

namespace quelvara {

// The window icon at `path`, read as the PNG it is. An icon named by its file goes through the
// toolkit's format detection, which makes a start half a millisecond longer.
QIcon pngIcon(const QString& path);

} // namespace quelvara
