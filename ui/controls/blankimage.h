#pragma once

#include <QImage>
#include <QSize>

namespace quelvara {

// A Format_RGB32 image of `size` filled with `color`. Its pixels are mapped in one call rather
// than a page at a time on first write: for the 2 MB drawing area that is a third of its cost.
QImage blankImage(QSize size, QRgb color);
// A Format_RGB32 image of `size` whose pixels are mapped but not yet touched: they cost no
// memory until written, and read as black.
QImage untouchedImage(QSize size);

} // namespace quelvara
