#pragma once

#include "document/fileerror.h"

#include <QImage>
#include <QString>

namespace quelvara {

class TableRenderer;
class Timetable;

inline constexpr int MaxExportSide = 16384;

// Renders the table again over the table bitmap (a white one when none exists yet) and writes
// its grid region, plus a two-pixel margin right and below, as a 24-bit bitmap file. A size
// outside 1..MaxExportSide from the last cell's stored rectangle is refused with an error and
// writes nothing; an empty file name writes nothing and is no error. Leaves no drawing target.
FileError exportCroppedBitmap(TableRenderer& renderer, const Timetable& table,
                              const QString& fileName);

// The same picture into `cropped`, for writers of other formats.
FileError renderCroppedTable(TableRenderer& renderer, const Timetable& table, QImage& cropped);

} // namespace quelvara
