#pragma once

#include "draw/drawtarget.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

namespace quelvara {

inline constexpr int DrawingAreaWidth = 984;
inline constexpr int DrawingAreaHeight = 536;
inline constexpr int DrawingAreaBorder = 1;

// The control the table is shown on: a one-pixel border inside its 984 x 536 pixels around an
// image that is exactly what it shows. Drawing goes to the image through target().
class DrawingArea : public QWidget {
    Q_OBJECT
public:
    explicit DrawingArea(QWidget* parent = nullptr);

    DrawTarget target();
    const QImage& image() const { return canvas; }

    // Widget coordinates to those of the image, where the table's pixels count from.
    static QPoint innerPosition(QPointF widgetPosition);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage canvas;
};

} // namespace quelvara
