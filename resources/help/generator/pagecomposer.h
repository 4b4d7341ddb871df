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
    QImage image;        // 794 x 900, Format_ARGB32
    QStringList missing; // pictures shown as placeholders
    QString error;       // empty unless the page could not be laid out (too long)
};

// Lays out one page source with its pictures into a page image with a footer naming the page.
ComposedPage composePage(const PageSource& source, const QHash<QString, QImage>& pictures,
                         int pageNumber);

} // namespace quelvara
