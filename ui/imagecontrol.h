#pragma once

#include "draw/drawtarget.h"

#include <QFrame>
#include <QImage>

namespace quelvara {

// A drawing control with a one-pixel border inside its size. It shows its own backing image
// (Format_RGB32), which covers the area inside the border; the drawing surface draws on it.
class ImageControl : public QFrame {
    Q_OBJECT

public:
    explicit ImageControl(QWidget* parent = nullptr);

    DrawTarget drawTarget();
    const QImage& image() const { return picture; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitImage();

    QImage picture;
};

} // namespace quelvara
