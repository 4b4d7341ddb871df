#pragma once

#include "draw/drawtarget.h"
#include "draw/paintrecord.h"

#include <QFrame>
#include <QImage>
#include <QPoint>

namespace quelvara {

// A drawing control with a one-pixel border inside its size. It shows its own backing image
// (Format_RGB32), which covers the area inside the border; the drawing surface draws on it.
// On a screen whose device pixel ratio is above 1 it shows what was drawn painted again at that
// ratio, so text and lines stay sharp; the backing image stays 1x for reading pixels.
inline constexpr int ImageControlBorder = 1;

class ImageControl : public QFrame {
    Q_OBJECT

public:
    explicit ImageControl(QWidget* parent = nullptr);

    DrawTarget drawTarget();
    const QImage& image() const { return picture; }
    // What the control shows at `ratio` (device pixels, with that ratio set); painted again
    // only after a change or at another ratio.
    const QImage& sharpImage(qreal ratio);

    // Widget coordinates to those of the image, where drawn pixels count from; the border lies
    // outside the image, at -1.
    static QPoint innerPosition(QPointF widgetPosition);
    // Whether a widget position lies inside the border: only presses there are the control's.
    bool insideBorder(QPointF widgetPosition) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitImage();

    QImage picture;
    PaintRecord record; // what was drawn on `picture`
    QImage sharp;
    qreal sharpRatio = 0;
    bool sharpStale = true;
};

} // namespace quelvara
