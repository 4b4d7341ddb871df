#pragma once

#include "document/colorref.h"
#include "draw/drawtarget.h"
#include "draw/fontcache.h"
#include "draw/textmeasurer.h"
#include "files/fileerror.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <memory>

namespace quelvara {

class FileSystem;

// The one drawing surface every picture goes through: a current target, and for each target its
// own colours, pen width, font, text position and justification, found again when it is
// attached again.
class DrawSurface {
public:
    explicit DrawSurface(FontCache& fonts = FontCache::shared());
    ~DrawSurface();
    DrawSurface(const DrawSurface&) = delete;
    DrawSurface& operator=(const DrawSurface&) = delete;

    void attachTarget(DrawTarget target);
    void attachTarget(QImage& bitmap); // an off-screen bitmap
    void detachTarget();
    // Drops what the surface remembers of a bitmap about to be freed, so one made in its place
    // starts with fresh state.
    void forgetTarget(const QImage& bitmap);
    bool hasTarget() const;

    void clearTarget(ColorRef color); // -1: the background colour
    void setColors(ColorRef foreground, ColorRef background);
    void setPenWidth(int pixels);
    void drawBox(int x1, int y1, int x2, int y2, int rounding, ColorRef line, ColorRef fill);

    QPoint getPosition() const;
    void setPosition(double x, double y); // halves round to even
    void printLine(const QString& text);
    QSize measureText(const QString& text) const;
    TextSplit splitToWidth(QStringView text, int maxWidth) const;
    const TextMeasurer& measurer() const; // measures in the selected font

    const SurfaceFont* requestFont(const QString& face, int points, int mask);
    void selectFont(const SurfaceFont* font);
    void setJustification(int extraPixels, int breaks);

    static QImage newBitmap(int width, int height); // the screen's format, content undefined
    // With the source's record, a recording target records the copy as the source's operations.
    void copyBitmap(const QImage& source, const PaintRecord* sourceRecord = nullptr);
    // An empty name: nothing, no error.
    FileError saveBitmap(FileSystem& system, const QString& fileName) const;
    ColorRef readPixel(int x, int y) const; // -1 outside the target
    QSize targetSize() const;
    void refreshTarget();

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace quelvara
