#pragma once

#include "files/fileerror.h"

#include <QImage>
#include <QRect>
#include <QString>

namespace quelvara {

class FileSystem;
class TableRenderer;
class Timetable;

// The largest side an export draws, in pixels, and the blank margin right of and below the grid.
inline constexpr int MaxExportSide = 16384;
inline constexpr int ExportMargin = 2;

// The exported size the last cell's stored rectangle gives at `scale`, in 64 bits: a rectangle
// read from a file can be anything.
struct ExportSize {
    long long width = 0;
    long long height = 0;

    bool drawable() const {
        return width >= 1 && width <= MaxExportSide && height >= 1 && height <= MaxExportSide;
    }
};

// Needs a table of at least one cell.
ExportSize exportSize(const Timetable& table, int scale = 1);

// Renders the table again over the table bitmap (a white one when none exists yet) and writes
// its grid region, plus ExportMargin pixels right and below, as a 24-bit bitmap file. A size
// outside 1..MaxExportSide from the last cell's stored rectangle is refused with an error and
// writes nothing; an empty file name writes nothing and is no error. Leaves no drawing target.
FileError exportCroppedBitmap(FileSystem& system, TableRenderer& renderer, const Timetable& table,
                              const QString& fileName);

// Renders over the table bitmap as the export does, with the same limits and errors; on success
// `crop` is the exported rectangle in 1x pixels (the grid plus the margin). Writers of
// other formats paint that part with TableRenderer::paintBitmapContent.
FileError renderForExport(TableRenderer& renderer, const Timetable& table, QRect& crop);

// The same picture into `cropped`, for writers of other formats.
FileError renderCroppedTable(TableRenderer& renderer, const Timetable& table, QImage& cropped);

} // namespace quelvara
