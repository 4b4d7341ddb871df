#pragma once

#include <QImage>
#include <functional>

namespace quelvara {

class PaintRecord;

// Something the drawing surface can draw on: an image, and what to call after it changed
// (a window schedules a repaint; an off-screen bitmap needs nothing). With a record, the
// surface also notes there what it paints while the target is attached, so the picture can be
// painted again at any scale.
struct DrawTarget {
    QImage* image = nullptr;
    std::function<void()> changed;
    std::function<void()> refreshNow;
    PaintRecord* record = nullptr;
};

} // namespace quelvara
