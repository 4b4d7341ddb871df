#pragma once

#include "draw/drawtarget.h"
#include "draw/paintrecord.h"

#include <QEvent>
#include <QFrame>
#include <QImage>
#include <QPoint>
#include <functional>
#include <optional>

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
    const QImage& image(); // makes the pixels if they are not yet made
    bool hasPixels() const { return !blankColor; }
    // What the control shows at `ratio` (device pixels, with that ratio set); painted again
    // only after a change or at another ratio.
    const QImage& sharpImage(qreal ratio);

    // Widget coordinates to those of the image, where drawn pixels count from; the border lies
    // outside the image, at -1.
    static QPoint innerPosition(QPointF widgetPosition);
    // Whether a widget position lies inside the border: only presses there are the control's.
    bool insideBorder(QPointF widgetPosition) const;

    // Tab reaches the control; Space or Enter send it a left press and release, Shift+F10 or the
    // Menu key a right one, so whoever handles its mouse presses handles the keys too. They land
    // at the centre, or with a grid at the centre of the focus square.
    void setKeyPresses(bool on);
    // `cells` squares of `side` pixels from the image's origin; the arrows move a focus square
    // among them, which counts as the pointer moving onto it. The mark is drawn on screen only.
    void setFocusGrid(QSize cells, int side);
    QPoint focusSquare() const { return focus; }
    QSize focusGrid() const { return grid; }
    // A square of the grid, in widget coordinates.
    QRect squareRect(QPoint square) const;
    // What readers call each square of the grid (by column and row).
    void setSquareNames(std::function<QString(QPoint square)> names) {
        squareNames = std::move(names);
    }
    QString squareName(QPoint square) const {
        return squareNames ? squareNames(square) : QString();
    }
    // Where key presses land, in widget coordinates.
    QPoint keyPressPosition() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void fitImage();
    void makePixels();
    void clearPicture(QRgb color);
    QRect focusRect() const;
    void drawFocusMark(QPainter& painter) const;
    void sendMouse(QEvent::Type type, Qt::MouseButton button);
    void pressByKey(Qt::MouseButton button);
    void moveFocus(int columns, int rows);

    QImage picture;
    std::optional<QRgb> blankColor; // the whole picture's colour while its pixels are not made
    PaintRecord record;             // what was drawn on `picture`
    QImage sharp;
    qreal sharpRatio = 0;
    bool sharpStale = true;
    bool keyPresses = false;
    QSize grid;
    int gridSide = 0;
    QPoint focus{0, 0};
    std::function<QString(QPoint)> squareNames;
};

} // namespace quelvara
