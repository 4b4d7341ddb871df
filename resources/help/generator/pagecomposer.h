#pragma once

#include "pagesource.h"

#include <QHash>
#include <QImage>
#include <QStringList>

namespace quelvara {

inline constexpr int HelpPageWidth = 794;
inline constexpr int HelpPageHeight = 900;
inline constexpr int HelpPageCount = 10;

struct ComposedPage {
    QImage image;        // 794 x 900 page pixels, `scale` device pixels to each, Format_ARGB32
    QStringList missing; // pictures shown as placeholders
    QString error;       // empty unless the page could not be laid out (too long)
};

// Lays out one page source with its pictures into a page image with a footer naming the page.
// The layout is the same at every scale; `scale` 2 paints it on twice the pixels, with pictures
// taken at device pixel ratio 2.
ComposedPage composePage(const PageSource& source, const QHash<QString, QImage>& pictures,
                         int pageNumber, int scale = 1);

} // namespace quelvara
