#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace quelvara {

// Dialog units of a font: the base width is the average advance
// of the 52 letters A-Z a-z, rounded; the base height is the font's height. x units are
// x × base width ÷ 4 pixels and y units y × base height ÷ 8, each rounded to the nearest.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);
    DialogUnits(int baseWidth, int baseHeight) : width(baseWidth), height(baseHeight) {}

    int baseWidth() const { return width; }
    int baseHeight() const { return height; }

    int x(int units) const;
    int y(int units) const;
    QPoint point(int x, int y) const { return {this->x(x), this->y(y)}; }
    QSize size(int width, int height) const { return {x(width), y(height)}; }
    QRect rect(int x, int y, int width, int height) const {
        return {point(x, y), size(width, height)};
    }

private:
    int width;
    int height;
};

} // namespace quelvara
