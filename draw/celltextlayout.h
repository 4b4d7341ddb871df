#pragma once

#include "document/colorref.h"
#include "draw/textmeasurer.h"

#include <QString>

#include <array>

namespace quelvara {

class DrawSurface;
struct SurfaceFont;

inline constexpr int LineSlotCount = 100;
using LineSlots = std::array<QString, LineSlotCount>;

// Breaks a cell text into the 100 line slots for layout width W. Pure: measures only through
// `measurer`.
LineSlots breakCellText(const QString& text, int width, const TextMeasurer& measurer);

// Lays out and draws the text on the surface's current target, starting at (x, y); no clipping.
void drawCellText(DrawSurface& surface, const QString& text, int alignment, int x, int y,
                  const SurfaceFont* font, ColorRef color, int width);

} // namespace quelvara
