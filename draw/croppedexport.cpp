#include "draw/croppedexport.h"

#include "document/colorref.h"
#include "document/timetable.h"
#include "draw/bmpwriter.h"
#include "draw/drawsurface.h"
#include "draw/tablerenderer.h"

namespace quelvara {

namespace {

constexpr int Margin = 2;

bool plausibleSide(long long pixels) {
    return pixels >= 1 && pixels <= MaxExportSide;
}

} // namespace

FileError renderForExport(TableRenderer& renderer, const Timetable& table, QRect& crop) {
    if (table.columnCount() < 1 || table.rowCount() < 1)
        return fileError(ErrPathAccess);
    const Cell& last = table.cellAt(table.columnCount() - 1, table.rowCount() - 1);
    // Rectangles read from a file can be anything; refuse rather than allocate absurd bitmaps.
    const long long width = static_cast<long long>(last.right) + Margin;
    const long long height = static_cast<long long>(last.bottom) + Margin;
    if (!plausibleSide(width) || !plausibleSide(height))
        return fileError(ErrPathAccess);
    renderer.renderTable(table);
    crop = QRect(0, 0, static_cast<int>(width), static_cast<int>(height));
    return {};
}

FileError renderCroppedTable(TableRenderer& renderer, const Timetable& table, QImage& cropped) {
    QRect crop;
    if (const FileError rendered = renderForExport(renderer, table, crop); !rendered.ok())
        return rendered;
    DrawSurface& surface = renderer.drawSurface();
    cropped = DrawSurface::newBitmap(crop.width(), crop.height());
    if (cropped.isNull()) // out of memory
        return fileError(ErrPathAccess);
    surface.attachTarget(cropped);
    surface.clearTarget(White);
    surface.copyBitmap(renderer.tableBitmap());
    surface.forgetTarget(cropped); // the caller owns it now
    return {};
}

FileError exportCroppedBitmap(TableRenderer& renderer, const Timetable& table,
                              const QString& fileName) {
    QImage cropped;
    const FileError rendered = renderCroppedTable(renderer, table, cropped);
    if (!rendered.ok() || fileName.isEmpty())
        return rendered;
    return writeBmp24(cropped, fileName);
}

} // namespace quelvara
