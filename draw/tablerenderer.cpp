#include "draw/tablerenderer.h"

#include "document/cell.h"
#include "document/colorref.h"
#include "document/timetable.h"
#include "document/windows1252.h"
#include "draw/celltextlayout.h"
#include "draw/drawsurface.h"

#include <algorithm>
#include <climits>

namespace quelvara {

namespace {

QString fromStored(const std::string& bytes) {
    return QString::fromStdU16String(decodeWindows1252(bytes));
}

// A damaged file may hold any value; the dialogs never give more than these, and bounding
// them keeps drawing such a file quick. The table keeps the stored values.
constexpr int MaxDrawnThickness = 10;
constexpr int MaxDrawnPoints = 200;

// Stored rectangles may lie anywhere up to INT_MAX; the sum must not overflow.
int textTop(const Cell& cell, const Timetable& table) {
    const long long top = static_cast<long long>(cell.top) + table.cellHeight() / 8;
    return static_cast<int>(std::clamp<long long>(top, INT_MIN, INT_MAX));
}

int drawnThickness(const Timetable& table) {
    return std::clamp<int>(table.lineThickness, 1, MaxDrawnThickness);
}

// 0 keeps its meaning for the surface: the default size.
int drawnPoints(const Cell& cell) {
    const int points = cell.format.fontSize;
    return points == 0 ? 0 : std::clamp(points, 1, MaxDrawnPoints);
}

} // namespace

TableRenderer::TableRenderer(DrawSurface& surface) : surface(surface) {}

void TableRenderer::newTableBitmap() {
    if (bitmap)
        surface.forgetTarget(*bitmap);
    bitmap = DrawSurface::newBitmap(TableBitmapWidth, TableBitmapHeight);
    record.invalidate();
}

// With `table`, also sets the pen for its outlines.
void TableRenderer::targetBitmap(const Timetable* table) {
    if (!bitmap) {
        newTableBitmap();
        surface.attachTarget(DrawTarget{&*bitmap, {}, {}, &record});
        surface.clearTarget(White);
    }
    surface.attachTarget(DrawTarget{&*bitmap, {}, {}, &record});
    if (table)
        surface.setPenWidth(drawnThickness(*table));
}

void TableRenderer::clearTableBitmap() {
    targetBitmap(nullptr);
    surface.clearTarget(White);
}

void TableRenderer::drawEmptyGrid(const Timetable& table) {
    targetBitmap(&table);
    for (int r = 0; r < table.rowCount(); ++r) {
        for (int c = 0; c < table.columnCount(); ++c)
            drawGridBox(table, c, r);
    }
}

// From the computed geometry, which for a table read from a file may differ from the cells'
// stored rectangles.
void TableRenderer::drawGridBox(const Timetable& table, int column, int row) {
    const int w = table.cellWidth();
    const int h = table.cellHeight();
    surface.drawBox(column * w + 1, row * h + 1, (column + 1) * w + 1, (row + 1) * h + 1, 0,
                    table.lineColor, NoColor);
}

void TableRenderer::renderTable(const Timetable& table) {
    targetBitmap(&table);
    for (int r = 0; r < table.rowCount(); ++r) {
        for (int c = 0; c < table.columnCount(); ++c) {
            drawGridBox(table, c, r);
            paintCell(table, table.cellAt(c, r));
        }
    }
}

void TableRenderer::drawCell(const Timetable& table, const Cell& cell) {
    targetBitmap(&table);
    paintCell(table, cell);
}

void TableRenderer::paintCell(const Timetable& table, const Cell& cell) {
    const SurfaceFont* font =
        surface.requestFont(fromStored(cell.format.fontName), drawnPoints(cell), styleMask(cell));
    surface.drawBox(cell.left, cell.top, cell.right, cell.bottom, 0, table.lineColor,
                    cell.format.backColor);
    drawCellText(surface, fromStored(cell.text), cell.alignment, cell.left, textTop(cell, table),
                 font, cell.format.textColor, table.cellWidth());
}

void TableRenderer::showTable(DrawTarget drawingArea) {
    targetBitmap(nullptr);
    surface.attachTarget(std::move(drawingArea));
    surface.copyBitmap(*bitmap, &record);
}

void TableRenderer::paintBitmapContent(QPainter& painter, const QRect& source, double scale) const {
    if (bitmap)
        paintRecordedImage(painter, *bitmap, record, source, scale);
}

} // namespace quelvara
