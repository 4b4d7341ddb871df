#pragma once

#include <QImage>

#include <functional>

namespace quelvara {

// Something the drawing surface can draw on: an image, and what to call after it changed
// (a window schedules a repaint; an off-screen bitmap needs nothing).
struct DrawTarget {
    QImage* image = nullptr;
    std::function<void()> changed;
    std::function<void()> refreshNow;
};

} // namespace quelvara
