#include "draw/drawsurface.h"

#include "draw/bmpwriter.h"
#include "draw/colorconv.h"
#include "draw/fontmeasurer.h"
#include "draw/paintrecord.h"

#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace quelvara {

namespace {

constexpr QImage::Format BitmapFormat = QImage::Format_RGB32;
const QString DefaultFace = QStringLiteral("MS Sans Serif");
constexpr int DefaultPoints = 8;

ColorRef paletteColor(QPalette::ColorRole role) {
    return fromQRgb(QGuiApplication::palette().color(role).rgb());
}

// Colours from files may carry a high byte; only the low three bytes are a colour.
ColorRef plainColor(ColorRef c) {
    return c & 0x00FFFFFF;
}

bool hasDirect32BitPixels(const QImage& image) {
    const QImage::Format f = image.format();
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
           f == QImage::Format_ARGB32_Premultiplied;
}

// Inclusive edges in 64 bits so extreme coordinates cannot overflow; the result is clipped to
// the image.
QRect clippedRect(long long left, long long top, long long right, long long bottom,
                  const QImage& image) {
    left = std::max(left, 0LL);
    top = std::max(top, 0LL);
    right = std::min(right, static_cast<long long>(image.width()) - 1);
    bottom = std::min(bottom, static_cast<long long>(image.height()) - 1);
    if (left > right || top > bottom)
        return {};
    return QRect(QPoint(int(left), int(top)), QPoint(int(right), int(bottom)));
}

void fillRect(QImage& image, const QRect& rect, ColorRef color) {
    if (rect.isEmpty())
        return;
    const QRgb pixel = toQRgb(color);
    if (!hasDirect32BitPixels(image)) {
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect, QColor(pixel));
        return;
    }
    if (rect == image.rect()) {
        // A whole clear, as every new table and start-up does: the toolkit's fill takes less
        // than half the time of a loop per line.
        image.fill(pixel);
        return;
    }
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(line + rect.left(), line + rect.right() + 1, pixel);
    }
}

// A copy from a bitmap whose record knows its whole content copies that record; otherwise
// the copied pixels. A copy over the whole target hides everything before it.
void recordCopy(PaintRecord& into, const QImage& target, const QImage& source, const QRect& area,
                const PaintRecord* from) {
    if (area == target.rect())
        into.restart(area, qRgb(255, 255, 255));
    if (from && from->complete())
        into.append(*from, area);
    else
        into.addPicture(area, source.copy(area));
}

int roundHalfEven(double value) {
    if (std::isnan(value))
        return 0;
    const double rounded = std::nearbyint(value);
    return static_cast<int>(std::clamp(rounded, double(INT_MIN), double(INT_MAX)));
}

} // namespace

// What each target keeps between attachments, so a dialog that draws on several controls in
// turn finds each one's colours, font and position as it left them.
struct TargetState {
    ColorRef foreground = paletteColor(QPalette::WindowText);
    ColorRef background = paletteColor(QPalette::Button);
    bool transparentText = false;
    int penWidth = 0;
    QPoint position;
    const SurfaceFont* selected = nullptr;
    int justifyExtra = 0;
    int justifyBreaks = 0;
};

class DrawSurface::Impl {
public:
    explicit Impl(FontCache& fonts) : fonts(fonts) {}

    QImage* image() const {
        if (target.needPixels)
            target.needPixels();
        return target.image;
    }
    void changed() const {
        if (target.changed)
            target.changed();
    }
    const SurfaceFont& font() {
        if (!current->selected)
            current->selected = fonts.requestFont(DefaultFace, DefaultPoints, 0);
        return *current->selected;
    }
    void attach(DrawTarget next) {
        target = std::move(next);
        current = target.image ? &states[target.image] : &detached;
    }
    PaintRecord* record() const { return target.image ? target.record : nullptr; }
    void fill(const QRect& rect, ColorRef color) {
        fillRect(*image(), rect, color);
        if (PaintRecord* r = record())
            r->addFill(rect, toQRgb(color));
    }
    // A record that grew too long becomes the pixels it painted.
    void bound() {
        if (PaintRecord* r = record(); r && r->full())
            r->collapse(*image());
    }
    void outline(long long x1, long long y1, long long x2, long long y2, ColorRef color);
    void drawText(const QString& text, const SurfaceFont& font);

    FontCache& fonts;
    DrawTarget target;
    std::unordered_map<const QImage*, TargetState> states; // nodes stay put on rehash
    TargetState detached;
    TargetState* current = &detached; // the attached target's
};

// The pen of width w covers b - w/2 ... b + (w-1)/2 around each border line b, the border
// lines being the first and last column and row inside the box.
void DrawSurface::Impl::outline(long long x1, long long y1, long long x2, long long y2,
                                ColorRef color) {
    const long long w = std::max(current->penWidth, 1);
    const long long before = w / 2;
    const long long after = (w - 1) / 2;
    const long long left = x1 - before;
    const long long top = y1 - before;
    const long long right = x2 - 1 + after;
    const long long bottom = y2 - 1 + after;
    QImage& img = *image();
    fill(clippedRect(left, top, right, y1 + after, img), color);
    fill(clippedRect(left, y2 - 1 - before, right, bottom, img), color);
    fill(clippedRect(left, top, x1 + after, bottom, img), color);
    fill(clippedRect(x2 - 1 - before, top, right, bottom, img), color);
}

void DrawSurface::Impl::drawText(const QString& text, const SurfaceFont& font) {
    QImage& img = *image();
    const long long x = current->position.x();
    const long long y = current->position.y();
    const QRect band = clippedRect(x, y, img.width() - 1LL, y + font.lineHeight - 1, img);
    if (band.isEmpty())
        return;
    const FontMeasurer& m = *font.measurer;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    const long long width =
        m.layout(text, current->justifyExtra, current->justifyBreaks, glyphs, positions);
    // A line that ends far left of the target shows nothing; leaving it out also keeps
    // extreme coordinates away from the painter. The height allows for overhanging glyphs.
    if (x + width + m.height() < band.left())
        return;
    const long long baseline = y + m.ascent();
    const QPointF origin{double(x), double(baseline)};
    const QColor color(toQRgb(current->foreground));
    // A band of `rows` rows starting at `top`, as wide as the text, inside the clip band.
    const auto strip = [&](long long top, long long rows) {
        return clippedRect(x, top, x + width - 1, top + rows - 1, img) & band;
    };

    QPainter painter(&img);
    PaintRecord* rec = record();
    const auto fillStrip = [&](const QRect& r, QRgb rgb) {
        painter.fillRect(r, QColor(rgb));
        if (rec)
            rec->addFill(r, rgb);
    };
    if (!current->transparentText)
        fillStrip(strip(y, m.height()), toQRgb(current->background));
    PaintRecord::Text op{band, origin, color.rgb(), {}, {}, {}, {}};
    if (m.hasRawFont()) {
        op.run.setRawFont(m.rawFont());
        op.run.setGlyphIndexes(glyphs);
        op.run.setPositions(positions);
    } else {
        op.font = m.font();
        op.positions = positions;
        op.chars.resize(text.size());
        for (qsizetype i = 0; i < text.size(); ++i)
            op.chars[i] = QChar(FontMeasurer::shownAs(text[i].unicode()));
    }
    // The glyphs are painted from the operation the record keeps, so a replay cannot differ.
    PaintRecord::paintText(painter, op);
    if (rec)
        rec->addText(std::move(op));
    const QFontMetrics& fm = m.metrics();
    const int thickness = std::max(1, fm.lineWidth());
    if (m.font().underline()) {
        // Small sizes put the underline below the band, where it would be clipped away: it
        // keeps its thickness on the band's last rows instead.
        const long long lastTop = y + font.lineHeight - thickness;
        fillStrip(strip(std::min(baseline + fm.underlinePos(), lastTop), thickness), color.rgb());
    }
    if (m.font().strikeOut())
        fillStrip(strip(baseline - fm.strikeOutPos() - thickness / 2, thickness), color.rgb());
}

DrawSurface::DrawSurface(FontCache& fonts) : d(std::make_unique<Impl>(fonts)) {}

DrawSurface::~DrawSurface() = default;

void DrawSurface::attachTarget(DrawTarget target) {
    d->attach(std::move(target));
}

void DrawSurface::attachTarget(QImage& bitmap) {
    d->attach(DrawTarget{&bitmap, {}, {}});
}

void DrawSurface::detachTarget() {
    d->attach(DrawTarget{});
}

void DrawSurface::forgetTarget(const QImage& bitmap) {
    if (d->target.image == &bitmap)
        d->attach(DrawTarget{});
    d->states.erase(&bitmap);
}

bool DrawSurface::hasTarget() const {
    return d->target.image != nullptr;
}

void DrawSurface::clearTarget(ColorRef color) {
    if (!hasTarget())
        return;
    const ColorRef fill = color == DefaultColor ? d->current->background : plainColor(color);
    if (d->target.clear)
        d->target.clear(toQRgb(fill));
    else
        fillRect(*d->image(), d->image()->rect(), fill);
    if (PaintRecord* r = d->record())
        r->restart(d->target.image->rect(), toQRgb(fill));
    d->current->position = QPoint(0, 0);
    d->changed();
}

// A transparent background keeps the colour, so clearing with the default still has one.
void DrawSurface::setColors(ColorRef foreground, ColorRef background) {
    d->current->foreground =
        foreground == DefaultColor ? paletteColor(QPalette::WindowText) : plainColor(foreground);
    d->current->transparentText = background == NoColor;
    if (background == DefaultColor)
        d->current->background = paletteColor(QPalette::Button);
    else if (background != NoColor)
        d->current->background = plainColor(background);
}

void DrawSurface::setPenWidth(int pixels) {
    d->current->penWidth = pixels;
}

void DrawSurface::drawBox(int x1, int y1, int x2, int y2, int /*rounding*/, ColorRef line,
                          ColorRef fill) {
    if (!hasTarget())
        return;
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    // Right and bottom are exclusive: a box without width or height has no pixels.
    if (x1 == x2 || y1 == y2)
        return;
    const bool hasLine = line != NoColor;
    const ColorRef lineColor = line == DefaultColor ? d->current->foreground : plainColor(line);
    const bool hasFill = fill == DefaultColor ? hasLine : fill != NoColor;
    const ColorRef fillColor = fill == DefaultColor ? lineColor : plainColor(fill);
    QImage& img = *d->image();
    if (hasFill)
        d->fill(clippedRect(x1, y1, x2 - 1LL, y2 - 1LL, img), fillColor);
    if (hasLine)
        d->outline(x1, y1, x2, y2, lineColor);
    d->bound();
    d->changed();
}

QPoint DrawSurface::getPosition() const {
    return d->current->position;
}

void DrawSurface::setPosition(double x, double y) {
    d->current->position = QPoint(roundHalfEven(x), roundHalfEven(y));
}

void DrawSurface::printLine(const QString& text) {
    if (!hasTarget())
        return;
    const SurfaceFont& font = d->font();
    if (!text.isEmpty()) {
        d->drawText(text, font);
        d->bound();
        d->changed();
    }
    const long long next = static_cast<long long>(d->current->position.y()) + font.lineHeight;
    d->current->position = QPoint(0, static_cast<int>(std::min<long long>(next, INT_MAX)));
}

QSize DrawSurface::measureText(const QString& text) const {
    const FontMeasurer& m = *d->font().measurer;
    return QSize(m.textWidth(text), m.height());
}

TextSplit DrawSurface::splitToWidth(QStringView text, int maxWidth) const {
    return quelvara::splitToWidth(text, maxWidth, measurer());
}

const TextMeasurer& DrawSurface::measurer() const {
    return *d->font().measurer;
}

const SurfaceFont* DrawSurface::requestFont(const QString& face, int points, int mask) {
    return d->fonts.requestFont(face, points, mask);
}

void DrawSurface::selectFont(const SurfaceFont* font) {
    d->current->selected = font;
}

void DrawSurface::setJustification(int extraPixels, int breaks) {
    d->current->justifyExtra = breaks > 0 ? extraPixels : 0;
    d->current->justifyBreaks = std::max(breaks, 0);
}

QImage DrawSurface::newBitmap(int width, int height) {
    return QImage(width, height, BitmapFormat);
}

void DrawSurface::copyBitmap(const QImage& source, const PaintRecord* sourceRecord) {
    if (!hasTarget() || source.isNull())
        return;
    QImage& img = *d->image();
    const int w = std::min(source.width(), img.width());
    const int h = std::min(source.height(), img.height());
    if (w <= 0 || h <= 0 || &source == &img)
        return;
    if (source.format() == img.format() && hasDirect32BitPixels(img)) {
        for (int y = 0; y < h; ++y)
            std::memmove(img.scanLine(y), source.constScanLine(y), std::size_t(w) * 4);
    } else {
        QPainter painter(&img);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(0, 0), source, QRect(0, 0, w, h));
    }
    if (PaintRecord* r = d->record())
        recordCopy(*r, img, source, QRect(0, 0, w, h), sourceRecord);
    d->bound();
    d->changed();
}

FileError DrawSurface::saveBitmap(FileSystem& system, const QString& fileName) const {
    if (fileName.isEmpty())
        return {};
    if (!hasTarget())
        return failedAt(FileStep::Open, EBADF);
    return writeBmp24(system, *d->image(), fileName);
}

ColorRef DrawSurface::readPixel(int x, int y) const {
    if (!hasTarget() || !d->image()->valid(x, y))
        return DefaultColor;
    return fromQRgb(d->image()->pixel(x, y));
}

QSize DrawSurface::targetSize() const {
    return hasTarget() ? d->target.image->size() : QSize(0, 0);
}

void DrawSurface::refreshTarget() {
    if (d->target.refreshNow)
        d->target.refreshNow();
    else
        d->changed();
}

} // namespace quelvara
