#pragma once

#include "draw/drawtarget.h"

#include <QImage>

#include <optional>

namespace quelvara {

class DrawSurface;
class Timetable;
struct Cell;

inline constexpr int TableBitmapWidth = 984;
inline constexpr int TableBitmapHeight = 536;

// Draws the timetable into the off-screen table bitmap and shows it on the drawing area.
class TableRenderer {
public:
    explicit TableRenderer(DrawSurface& surface);

    void newTableBitmap(); // frees the previous one, makes a fresh 984 x 536 bitmap
    bool hasTableBitmap() const { return bitmap.has_value(); }
    QImage& tableBitmap() { return *bitmap; }
    const QImage& tableBitmap() const { return *bitmap; }

    void clearTableBitmap();
    void drawEmptyGrid(const Timetable& table); // the outlines of every cell, in filling order
    void drawGridBox(const Timetable& table, int column, int row);
    void renderTable(const Timetable& table);
    void drawCell(const Timetable& table, const Cell& cell);
    void showTable(DrawTarget drawingArea);

private:
    DrawSurface& surface;
    std::optional<QImage> bitmap;
};

} // namespace quelvara
