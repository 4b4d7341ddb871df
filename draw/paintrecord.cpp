#include "draw/paintrecord.h"

#include <QPainter>
#include <cmath>

namespace quelvara {

namespace {

// 1x pixels of the source to the painter's coordinates, edges snapped to whole units.
struct Mapping {
    QPoint origin;
    double scale = 1;

    double snap(long long v) const { return std::round(scale * double(v)); }
    QRectF rect(const QRect& r) const {
        return QRectF(
            QPointF(snap(r.left() - origin.x()), snap(r.top() - origin.y())),
            QPointF(snap(r.right() + 1LL - origin.x()), snap(r.bottom() + 1LL - origin.y())));
    }
};

void paintPicture(QPainter& painter, const Mapping& map, const QRect& source, const QRect& rect,
                  const QImage& image) {
    const QRect visible = rect & source;
    if (!visible.isEmpty())
        painter.drawImage(map.rect(visible), image, QRectF(visible.translated(-rect.topLeft())));
}

// The one place glyphs are painted, for the bitmap and for every replay.
void paintGlyphs(QPainter& painter, const Mapping& map, const QRect& source,
                 const PaintRecord::Text& text) {
    const QRect visible = text.clip & source;
    if (visible.isEmpty())
        return;
    painter.save();
    painter.setClipRect(map.rect(visible),
                        painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    // Glyphs keep their 1x positions; only the painter scales, so nothing re-hints the layout.
    painter.scale(map.scale, map.scale);
    painter.translate(-map.origin.x(), -map.origin.y());
    painter.setPen(QColor(text.color));
    if (!text.run.glyphIndexes().isEmpty()) {
        painter.drawGlyphRun(text.origin, text.run);
    } else {
        painter.setFont(text.font);
        for (qsizetype i = 0; i < text.chars.size(); ++i)
            painter.drawText(text.origin + text.positions[i], QString(text.chars[i]));
    }
    painter.restore();
}

template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>;

} // namespace

void PaintRecord::restart(const QRect& whole, QRgb color) {
    ops.clear();
    known = true;
    ops.emplace_back(Fill{whole, color});
}

void PaintRecord::invalidate() {
    ops.clear();
    known = false;
}

void PaintRecord::addFill(const QRect& rect, QRgb color) {
    if (!known || rect.isEmpty())
        return;
    // What the fill paints over whole no longer shows. A cell's box is filled right after the
    // grid's lines around it, so a replay would draw every line twice; on a PDF page that
    // was most of the time spent per page.
    while (ops.size() > 1) {
        const Op& last = ops.back();
        const QRect& under = std::holds_alternative<Fill>(last)   ? std::get<Fill>(last).rect
                             : std::holds_alternative<Text>(last) ? std::get<Text>(last).clip
                                                                  : std::get<Picture>(last).rect;
        if (!rect.contains(under))
            break;
        ops.pop_back();
    }
    ops.emplace_back(Fill{rect, color});
}

void PaintRecord::addText(Text text) {
    if (known && !text.clip.isEmpty())
        ops.emplace_back(std::move(text));
}

void PaintRecord::addPicture(const QRect& rect, const QImage& image) {
    if (known && !rect.isEmpty())
        ops.emplace_back(Picture{rect, image});
}

void PaintRecord::append(const PaintRecord& other, const QRect& area) {
    if (!known)
        return;
    for (const Op& op : other.ops) {
        std::visit(
            Overloaded{[&](const Fill& f) { addFill(f.rect & area, f.color); },
                       [&](const Text& t) {
                           Text inside = t;
                           inside.clip &= area;
                           addText(std::move(inside));
                       },
                       [&](const Picture& p) {
                           const QRect inside = p.rect & area;
                           if (!inside.isEmpty())
                               ops.emplace_back(Picture{
                                   inside, p.image.copy(inside.translated(-p.rect.topLeft()))});
                       }},
            op);
    }
}

void PaintRecord::collapse(const QImage& image) {
    ops.clear();
    known = true;
    ops.emplace_back(Picture{image.rect(), image.copy()});
}

void PaintRecord::paint(QPainter& painter, const QRect& source, double scale) const {
    if (!(scale > 0) || !std::isfinite(scale) || source.isEmpty())
        return;
    const Mapping map{source.topLeft(), scale};
    painter.save();
    painter.setPen(Qt::NoPen);
    for (auto op = ops.begin(); op != ops.end(); ++op) {
        if (const Fill* fill = std::get_if<Fill>(&*op)) {
            // Fills of one colour in a row go to the painter at once: a PDF page then sets
            // its fill colour once per run rather than once per rectangle.
            QList<QRectF> rects;
            for (auto run = op; run != ops.end(); op = run++) {
                const Fill* next = std::get_if<Fill>(&*run);
                if (!next || next->color != fill->color)
                    break;
                if (const QRect visible = next->rect & source; !visible.isEmpty())
                    rects << map.rect(visible);
            }
            painter.setBrush(QColor(fill->color));
            painter.drawRects(rects);
            continue;
        }
        std::visit(Overloaded{[](const Fill&) {},
                              [&](const Text& t) { paintGlyphs(painter, map, source, t); },
                              [&](const Picture& p) {
                                  paintPicture(painter, map, source, p.rect, p.image);
                              }},
                   *op);
    }
    painter.restore();
}

void PaintRecord::paintText(QPainter& painter, const Text& text) {
    paintGlyphs(painter, Mapping{}, text.clip, text);
}

void paintRecordedImage(QPainter& painter, const QImage& image, const PaintRecord& record,
                        const QRect& source, double scale) {
    if (record.complete()) {
        record.paint(painter, source, scale);
        return;
    }
    if (!(scale > 0) || !std::isfinite(scale) || source.isEmpty())
        return;
    paintPicture(painter, Mapping{source.topLeft(), scale}, source, image.rect(), image);
}

} // namespace quelvara
