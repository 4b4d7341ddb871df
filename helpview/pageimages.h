#pragma once

#include <QImage>
#include <functional>

namespace quelvara {

using PageLoader = std::function<QImage(int page)>;

// The embedded page 1 to 10 from the set of `scale` (see helpImageScale) as an image of its own,
// Format_RGB32 at that device pixel ratio; a null image when it is missing or damaged.
QImage loadPageImage(int page, int scale = 1);

// Page 1 to 10 as the view shows it: 794 x 900 page pixels, Format_RGB32, `scale` device pixels
// to a page pixel. From `load` when given (an image of another ratio is scaled to the page), else
// from the embedded set of `scale`. A page that cannot be loaded is white with a one-line notice
// at its top. Safe to call from several threads at once.
QImage makePage(int page, const PageLoader& load, int scale);

} // namespace quelvara
