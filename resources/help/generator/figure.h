#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace quelvara {

// A picture for a page: the picture fitted into `box` (never enlarged) in a thin frame with its
// caption below. Without a picture, a framed placeholder of the box's size names what is to come,
// so the page keeps its layout when the picture arrives. `leftPadding` keeps text off a picture
// floated at the right. Sizes are in page pixels; the figure has `scale` device pixels to each
// (the picture is expected at that device pixel ratio).
QImage makeFigure(const QImage* picture, QSize box, const QString& caption, int leftPadding,
                  int scale = 1);

} // namespace quelvara
