/*
 * Renders the table and yields the part to export as a rectangle, an image or a bitmap file. The
 * functions build on each other: renderForExport checks the size and draws, renderCroppedTable
 * copies the result into an image of its own, and exportCroppedBitmap writes that image.
 */
#include "draw/croppedexport.h"

#include "document/colorref.h"
#include "document/timetable.h"
#include "draw/bmpwriter.h"
#include "draw/drawsurface.h"
#include "draw/tablerenderer.h"

namespace quelvara {

ExportSize exportSize(const Timetable& table, int scale) {
    const Cell& last = table.cellAt(table.columnCount() - 1, table.rowCount() - 1);
    // Widened before adding, so a stored edge of 2147483647 gives 2147483649, which drawable()
    // refuses, instead of overflowing.
    return {(static_cast<long long>(last.right) + ExportMargin) * scale,
            (static_cast<long long>(last.bottom) + ExportMargin) * scale};
}

FileError renderForExport(TableRenderer& renderer, const Timetable& table, QRect& crop) {
    // Has to come before exportSize, which reads the last cell.
    if (table.columnCount() < 1 || table.rowCount() < 1)
        return tooLargeToDraw();
    // Refused rather than allocating absurd bitmaps.
    const ExportSize size = exportSize(table);
    if (!size.drawable())
        return tooLargeToDraw();
    renderer.renderTable(table);
    crop = QRect(0, 0, static_cast<int>(size.width), static_cast<int>(size.height));
    return {};
}

FileError renderCroppedTable(TableRenderer& renderer, const Timetable& table, QImage& cropped) {
    QRect crop;
    if (const FileError rendered = renderForExport(renderer, table, crop); !rendered.ok())
        return rendered;
    DrawSurface& surface = renderer.drawSurface();
    cropped = DrawSurface::newBitmap(crop.width(), crop.height());
    if (cropped.isNull())
        return outOfMemory();
    surface.attachTarget(cropped);
    // copyBitmap covers only the area both images share, so any part of the crop beyond the table
    // bitmap keeps this white.
    surface.clearTarget(White);
    surface.copyBitmap(renderer.tableBitmap());
    surface.forgetTarget(cropped); // the caller owns it now
    return {};
}

FileError exportCroppedBitmap(FileSystem& system, TableRenderer& renderer, const Timetable& table,
                              const QString& fileName) {
    QImage cropped;
    const FileError rendered = renderCroppedTable(renderer, table, cropped);
    if (!rendered.ok() || fileName.isEmpty())
        return rendered;
    return writeBmp24(system, cropped, fileName);
}

} // namespace quelvara
