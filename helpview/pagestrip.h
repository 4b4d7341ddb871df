#pragma once

#include <QImage>
#include <functional>

namespace quelvara {

using PageLoader = std::function<QImage(int page)>;

// The embedded image of page 1 to 10; a null image when it cannot be loaded.
QImage loadPageImage(int page);

// All pages one under the other, each followed by a white gap: 794 x 9200, Format_RGB32. A page
// that cannot be loaded stays white with a one-line notice at its top. `load` is called from a
// few threads at once, once per page.
QImage composePageStrip(const PageLoader& load = loadPageImage);

// The view: `pageImage` cleared to white, then the strip's rows copied in with the strip's
// top at `stripTop`. Both images have the strip's width and format, so this is a plain copy.
void renderPageImage(QImage& pageImage, const QImage& strip, qint64 stripTop);

} // namespace quelvara
