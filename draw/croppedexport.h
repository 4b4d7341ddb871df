#pragma once

#include "document/fileerror.h"

#include <QString>

namespace quelvara {

class TableRenderer;
class Timetable;

// Renders the table again over the table bitmap and writes its grid region, plus a two-pixel
// margin right and below, as a 24-bit bitmap file.
FileError exportCroppedBitmap(TableRenderer& renderer, const Timetable& table,
                              const QString& fileName);

} // namespace quelvara
