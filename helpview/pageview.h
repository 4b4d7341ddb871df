#pragma once

#include <QRect>
#include <QtGlobal>

class QPainter;

namespace quelvara {

class PageCache;

// Pages `first` to `last`; empty when last < first.
struct PageRange {
    int first = 0;
    int last = -1;
};

// The pages whose rows meet `rows` of the view (in page pixels, counted from the view's top) with
// the strip's top at `stripTop`, the gaps between pages left out.
PageRange pagesMeeting(qint64 stripTop, int top, int height);

// The pages to keep with the strip's top at `stripTop`: those in the page area and one more on
// either side, so the next step of a drag, a key or the wheel finds its page made; beyond the
// strip, the nearest page.
PageRange pagesNearView(qint64 stripTop);

// Paints the part `dirty` of a view whose top-left shows the strip at `stripTop`: the pages it
// meets as `pages` holds them, white everywhere else, also right of the pages.
void paintPageView(QPainter& painter, const QRect& dirty, qint64 stripTop, PageCache& pages);

} // namespace quelvara
