#pragma once

#include <QImage>
#include <functional>

namespace quelvara {

using PageLoader = std::function<QImage(int page)>;

// The embedded page 1 to 10 from the set of `scale` (see helpImageScale) as an image of its own,
// Format_RGB32 at that device pixel ratio; a null image when it cannot be loaded.
QImage loadPageImage(int page, int scale = 1);

// All pages one under the other, each followed by a white gap: 794 x 9200 in page pixels,
// Format_RGB32, with `scale` device pixels to a page pixel (its devicePixelRatio). A page that
// cannot be loaded stays white with a one-line notice at its top. `load` is called from several
// threads at once, once per page; an image of another ratio is scaled to the page. Without it
// the pages are the embedded set of `scale`.
QImage composePageStrip(const PageLoader& load = {}, int scale = 1);

// A view for `strip`: 794 x 900 page pixels at the strip's ratio and format.
QImage makePageImage(const QImage& strip);

// The view: `pageImage` white, with the strip's rows copied in with the strip's top at
// `stripTop` (page pixels). Both images have the strip's width, format and ratio, so this is a
// plain copy; only the rows the strip does not reach are whitened.
void renderPageImage(QImage& pageImage, const QImage& strip, qint64 stripTop);

} // namespace quelvara
