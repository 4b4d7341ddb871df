#include "draw/celltextlayout.h"

#include "document/cell.h"
#include "draw/drawsurface.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace quelvara {

namespace {

// The first split keeps a little room at the right; later splits use the whole width.
constexpr int FirstLineMargin = 5;
constexpr int RightAlignMargin = 3;

// Positions come from stored rectangles, which may lie anywhere up to INT_MAX.
int saturated(double value) {
    return static_cast<int>(std::clamp(value, double(INT_MIN), double(INT_MAX)));
}

QStringView withoutLeadingSpaces(QStringView text) {
    qsizetype n = 0;
    while (n < text.size() && text[n] == u' ') {
        ++n;
    }
    return text.sliced(n);
}

} // namespace

LineSlots breakCellText(const QString& text, int width, const TextMeasurer& measurer) {
    // The slots are views of `text` while it is split: a word wider than the cell passes the
    // whole rest of the text on from slot to slot, which copied would cost a string per slot.
    std::array<QStringView, LineSlotCount> parts;
    TextSplit split = splitToWidth(text, width - FirstLineMargin, measurer);
    parts[0] = split.first;
    parts[1] = split.second;
    // A line is split again only while it is longer, in characters, than the one above it.
    for (int i = 1; i + 1 < LineSlotCount; ++i) {
        if (parts[i].size() <= parts[i - 1].size()) {
            continue;
        }
        split = splitToWidth(parts[i], width, measurer);
        parts[i] = withoutLeadingSpaces(split.first);
        parts[i + 1] = withoutLeadingSpaces(split.second);
    }
    LineSlots lines;
    for (int i = 0; i < LineSlotCount; ++i) {
        if (!parts[i].isEmpty()) {
            lines[i] = parts[i].toString();
        }
    }
    return lines;
}

LinePlacement placeLine(int alignment, int x, int width, QStringView line, int lineWidth,
                        int widest) {
    LinePlacement placement;
    placement.print = true;
    placement.x = x;
    switch (alignment) {
    case AlignLeft:
        break;
    case AlignRight:
        placement.x = saturated(double(x) + width - lineWidth - RightAlignMargin);
        break;
    case AlignCenter:
        // Exact half, then to the nearest pixel with halves going to the even one.
        placement.x = saturated(std::nearbyint(x + (double(width) - lineWidth) / 2.0));
        break;
    case AlignJustified:
        // 0.8 as single precision is slightly above 0.8, which decides lines of exactly 80 %.
        if (lineWidth < widest && lineWidth >= static_cast<double>(0.8f) * widest) {
            placement.stretch = true;
            placement.extraPixels = widest - lineWidth;
            placement.breaks = static_cast<int>(std::count(line.begin(), line.end(), u' '));
        }
        break;
    default:
        placement.print = false;
        break;
    }
    return placement;
}

void drawCellText(DrawSurface& surface, const QString& text, int alignment, int x, int y,
                  const SurfaceFont* font, ColorRef color, int width) {
    surface.selectFont(font);
    surface.setColors(color, NoColor);
    surface.setPosition(x, y);
    if (alignment < AlignLeft || alignment > AlignJustified) {
        return;
    }

    const TextMeasurer& measurer = surface.measurer();
    const LineSlots lines = breakCellText(text, width, measurer);
    std::array<int, LineSlotCount> widths{};
    int widest = 0;
    if (alignment != AlignLeft) { // left-aligned lines need no widths
        for (int i = 0; i < LineSlotCount; ++i) {
            widths[i] = lines[i].isEmpty() ? 0 : measurer.textWidth(lines[i]);
            widest = std::max(widest, widths[i]);
        }
    }

    for (int i = 0; i < LineSlotCount; ++i) {
        const LinePlacement placement = placeLine(alignment, x, width, lines[i], widths[i], widest);
        surface.setPosition(placement.x, surface.getPosition().y());
        if (placement.stretch) {
            surface.setJustification(placement.extraPixels, placement.breaks);
        }
        surface.printLine(lines[i]); // empty lines still move down one line
        if (placement.stretch && placement.breaks != 0) {
            surface.setJustification(0, 0);
        }
    }
}

} // namespace quelvara
