#pragma once

#include <QImage>
#include <QList>

class QMenu;
class QWidget;

namespace quelvara {

// Pictures come at the widgets' device pixel ratio; positions and sizes below are in
// device-independent pixels.

// What a top-level widget shows, as the toolkit paints it offscreen, under a plain title bar with
// its caption (the window manager's frame is not the program's, so it is only suggested).
QImage grabWindow(QWidget& window);

// The window with the given open menus painted where they pop up, cropped to `crop` (in the
// window picture's coordinates, title bar included); an empty crop keeps everything.
QImage grabWindowWithMenus(QWidget& window, const QList<QMenu*>& menus, QRect crop = {});

// The part `rect` of an image, `rect` counted in its device-independent pixels.
QImage cropLogical(const QImage& image, QRect rect);

// Lets the toolkit lay out and paint what was just shown.
void settle();

} // namespace quelvara
