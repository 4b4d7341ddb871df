#pragma once

#include "draw/fontmeasurer.h"

#include <QFont>
#include <QString>
#include <memory>
#include <unordered_map>

namespace quelvara {

// A font as the drawing surface uses it: pixel size already computed from the points.
struct SurfaceFont {
    QFont font;
    int pixelHeight = 0; // the requested height in pixels
    int lineHeight = 0;  // height plus external leading
    std::shared_ptr<const FontMeasurer> measurer;
};

// Identical requests (face, points, style mask) share one font, so redrawing every cell's font
// does not pile up fonts.
class FontCache {
public:
    explicit FontCache(int dpiY = 96);

    // Face cut to 31 characters, 0 points meaning 8, weight 700 for mask bit 1.
    const SurfaceFont* requestFont(const QString& face, int points, int mask);
    std::size_t size() const { return fonts.size(); }
    int dpi() const { return dpiY; }

    // The process-wide cache, at the primary screen's dpi (96 without a screen).
    static FontCache& shared();

private:
    int dpiY;
    std::unordered_map<QString, std::unique_ptr<SurfaceFont>> fonts;
};

} // namespace quelvara
