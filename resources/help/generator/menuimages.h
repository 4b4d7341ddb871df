#pragma once

#include <QColor>
#include <QImage>

namespace quelvara {

// The "Paginas" menu images, 16 x 16 at 24 bits per pixel on the menu's own background:
// blue curved arrows for "Anterior" and "Siguiente", green arrows for "Inicio" and "Fin".
// `scale` 2 draws the same shapes on 32 x 32 pixels (device pixel ratio 2).
QImage drawCurvedArrow(bool pointsLeft, QColor background, int scale = 1);
QImage drawEndArrow(bool pointsLeft, QColor background, int scale = 1);

// The help viewer's icon: 48 x 48, 32 bits with transparency.
QImage drawHelpIcon();

} // namespace quelvara
