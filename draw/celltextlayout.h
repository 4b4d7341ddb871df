#pragma once

#include "document/colorref.h"
#include "draw/textmeasurer.h"

#include <QString>
#include <QStringView>
#include <array>

namespace quelvara {

class DrawSurface;
struct SurfaceFont;

inline constexpr int LineSlotCount = 100;
using LineSlots = std::array<QString, LineSlotCount>;

// Breaks a cell text into the 100 line slots for layout width W. Pure: measures only through
// `measurer`.
LineSlots breakCellText(const QString& text, int width, const TextMeasurer& measurer);

// Where one line of a cell goes, and whether it is stretched to the widest line.
struct LinePlacement {
    bool print = false;   // false for an unknown alignment: nothing is drawn
    int x = 0;            // left edge of the line
    bool stretch = false; // justify by extraPixels over breaks before printing
    int extraPixels = 0;
    int breaks = 0; // spaces in the line
};

// Pure: the placement of `line`, `lineWidth` pixels wide, in a cell of `width` pixels starting
// at x, where `widest` is the widest of the cell's lines.
LinePlacement placeLine(int alignment, int x, int width, QStringView line, int lineWidth,
                        int widest);

// Lays out and draws the text on the surface's current target, starting at (x, y); no clipping.
void drawCellText(DrawSurface& surface, const QString& text, int alignment, int x, int y,
                  const SurfaceFont* font, ColorRef color, int width);

} // namespace quelvara
