#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QString>
#include <variant>
#include <vector>

class QPainter;

namespace quelvara {

// What was painted on one bitmap since it was last cleared, in that bitmap's pixels and in
// painting order, so the same picture can be painted again at any scale: fills stay rectangles
// and text stays glyphs at the positions the 1x layout gave them. Every operation is already
// clipped to the bitmap, so replaying never hands extreme coordinates to a painter.
class PaintRecord {
public:
    struct Fill {
        QRect rect;
        QRgb color = 0;
    };
    struct Text {
        QRect clip;     // the band the line was clipped to
        QPointF origin; // baseline start
        QRgb color = 0;
        QGlyphRun run; // when the font has a raw font
        QFont font;    // otherwise, character by character
        QString chars;
        QList<QPointF> positions;
    };
    struct Picture { // content known only as pixels
        QRect rect;
        QImage image;
    };
    using Op = std::variant<Fill, Text, Picture>;

    // Past this many operations the record is replaced by the bitmap's pixels, so a bitmap
    // drawn over again and again without clearing cannot grow it without bound.
    static constexpr std::size_t MaxOps = 1u << 18;

    // The bitmap was filled whole: what was before no longer shows.
    void restart(const QRect& whole, QRgb color);
    // The bitmap's content is unknown (made but not cleared yet).
    void invalidate();
    bool complete() const { return known; }
    std::size_t size() const { return ops.size(); }
    bool full() const { return ops.size() >= MaxOps; }

    void addFill(const QRect& rect, QRgb color);
    void addText(Text text);
    void addPicture(const QRect& rect, const QImage& image);
    // The operations of `other` as far as they reach into `area` (a copy of that area).
    void append(const PaintRecord& other, const QRect& area);
    // Becomes the pixels of `image` (which must be what the record painted).
    void collapse(const QImage& image);

    // Paints the part `source` so that its top-left corner lands at the painter's origin,
    // scaled by `scale`; rectangle edges go to round(scale * x).
    void paint(QPainter& painter, const QRect& source, double scale) const;
    // Paints one line of text on the bitmap it was laid out for, at 1x. The drawing surface
    // draws every line this way, so a replay at 1x gives the bitmap's own pixels.
    static void paintText(QPainter& painter, const Text& text);

private:
    std::vector<Op> ops;
    bool known = false;
};

// Paints `source` of `image` as `record` drew it, or its pixels when the record does not know
// the whole content.
void paintRecordedImage(QPainter& painter, const QImage& image, const PaintRecord& record,
                        const QRect& source, double scale);

} // namespace quelvara
