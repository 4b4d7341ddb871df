#pragma once

#include "ui/imagecontrol.h"

#include <QPoint>

namespace quelvara {

inline constexpr int DrawingAreaWidth = 984;
inline constexpr int DrawingAreaHeight = 536;
inline constexpr int DrawingAreaBorder = 1;

// The control the table is shown on: a one-pixel border inside its 984 x 536 pixels around an
// image that is exactly what it shows.
class DrawingArea : public ImageControl {
    Q_OBJECT
public:
    explicit DrawingArea(QWidget* parent = nullptr);

    DrawTarget target() { return drawTarget(); }

    // Widget coordinates to those of the image, where the table's pixels count from.
    static QPoint innerPosition(QPointF widgetPosition);
};

} // namespace quelvara
