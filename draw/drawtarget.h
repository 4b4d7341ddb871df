#pragma once

#include <QImage>
#include <functional>

namespace quelvara {

class PaintRecord;

// Something the drawing surface can draw on: an image, and what to call after it changed
// (a window schedules a repaint; an off-screen bitmap needs nothing). With a record, the
// surface also notes there what it paints while the target is attached, so the picture can be
// painted again at any scale.
//
// A target may hold off making its pixels while it is all one colour (a window's picture before
// anything is drawn on it): it then takes whole clears itself, and the surface asks for the
// pixels before it reads or writes any. The image has its size all the while.
struct DrawTarget {
    QImage* image = nullptr;
    std::function<void()> changed;
    std::function<void()> refreshNow;
    PaintRecord* record = nullptr;
    std::function<void(QRgb)> clear = {};
    std::function<void()> needPixels = {};
};

} // namespace quelvara
