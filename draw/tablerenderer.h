#pragma once

#include "draw/drawtarget.h"
#include "draw/paintrecord.h"

#include <QImage>
#include <QRect>
#include <optional>

class QPainter;

namespace quelvara {

class DrawSurface;
class Timetable;
struct Cell;

inline constexpr int TableBitmapWidth = 984;
inline constexpr int TableBitmapHeight = 536;

// Draws the timetable into the off-screen table bitmap and shows it on the drawing area.
// Every drawing call first makes a white table bitmap when none exists yet.
class TableRenderer {
public:
    explicit TableRenderer(DrawSurface& surface);

    void newTableBitmap(); // frees the previous one, makes a fresh 984 x 536 bitmap
    bool hasTableBitmap() const { return bitmap.has_value(); }
    QImage& tableBitmap() { return *bitmap; }
    const QImage& tableBitmap() const { return *bitmap; }

    void clearTableBitmap();
    void drawEmptyGrid(const Timetable& table); // the outlines of every cell, in filling order
    void renderTable(const Timetable& table);   // over what the bitmap holds
    void drawCell(const Timetable& table, const Cell& cell); // callable on its own
    void showTable(DrawTarget drawingArea);

    // Paints what the table bitmap holds, as it was drawn since it was last cleared or made, on
    // any painter: `source` (1x pixels) lands at the painter's origin, scaled by `scale`, text
    // as text and lines and fills as rectangles. Leaves the bitmap itself alone; parts of
    // `source` beyond the bitmap are not painted.
    void paintBitmapContent(QPainter& painter, const QRect& source, double scale) const;

    DrawSurface& drawSurface() const { return surface; }

private:
    void targetBitmap(const Timetable* table);
    void drawGridBox(const Timetable& table, int column, int row);
    void paintCell(const Timetable& table, const Cell& cell);

    DrawSurface& surface;
    std::optional<QImage> bitmap;
    PaintRecord record; // what the bitmap holds
};

} // namespace quelvara
