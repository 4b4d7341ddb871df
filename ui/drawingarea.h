#pragma once

#include "ui/controls/imagecontrol.h"

namespace quelvara {

inline constexpr int DrawingAreaWidth = 984;
inline constexpr int DrawingAreaHeight = 536;

// The control the table is shown on: a one-pixel border inside its 984 x 536 pixels around an
// image that is exactly what it shows.
class DrawingArea : public ImageControl {
    Q_OBJECT
public:
    explicit DrawingArea(QWidget* parent = nullptr);

    DrawTarget target() { return drawTarget(); }
};

} // namespace quelvara
