/*
 * Works out which pages of the strip meet a part of the view, and paints them. The strip's top is
 * given as a row of the view, so it goes negative as the view moves down the strip. The same range
 * test serves both the choice of pages to keep and the painting, which takes its images from the
 * cache and may wait there for a page still being made.
 */
#include "helpview/pageview.h"

#include "helpview/helpids.h"
#include "helpview/pagecache.h"

#include <QPainter>
#include <QRegion>
#include <algorithm>

namespace quelvara {

namespace {

qint64 pageTop(int page, qint64 stripTop) {
    return stripTop + static_cast<qint64>(page - FirstPage) * PageSpacing;
}

} // namespace

PageRange pagesMeeting(qint64 stripTop, int top, int height) {
    // Starts inside out so that the first page found sets both ends; if none is found, last stays
    // below first and the default empty range is returned.
    PageRange range{LastPage + 1, FirstPage - 1};
    for (int page = FirstPage; page <= LastPage; ++page) {
        const qint64 pageStart = pageTop(page, stripTop);
        // Pages that only touch the edge do not count: one ending exactly at `top` shows no row.
        if (pageStart < qint64(top) + height && pageStart + PageHeight > top) {
            range.first = std::min(range.first, page);
            range.last = std::max(range.last, page);
        }
    }
    return range.last < range.first ? PageRange{} : range;
}

PageRange pagesNearView(qint64 stripTop) {
    const PageRange shown = pagesMeeting(stripTop, 0, PageAreaHeight);
    if (shown.last < shown.first) {
        // Between two pages or off the strip: the page nearest the area's middle and the next.
        const qint64 middle = PageAreaHeight / 2 - stripTop;
        // Clamped before the cast, so a far-off strip still gives a real page. With pages 920
        // apart, a middle 2300 rows down the strip gives 2300 / 920 + 1 = 3, hence pages 2 to 4.
        const auto nearest = static_cast<int>(
            std::clamp<qint64>(middle / PageSpacing + FirstPage, FirstPage, LastPage));
        return {std::max(nearest - 1, FirstPage), std::min(nearest + 1, LastPage)};
    }
    return {std::max(shown.first - 1, FirstPage), std::min(shown.last + 1, LastPage)};
}

void paintPageView(QPainter& painter, const QRect& dirty, qint64 stripTop, PageCache& pages) {
    QRegion white(dirty);
    const PageRange meeting = pagesMeeting(stripTop, dirty.top(), dirty.height());
    for (int page = meeting.first; page <= meeting.last; ++page) {
        // Within the view's rows, so the page's top fits an int.
        const QRect onView(0, static_cast<int>(pageTop(page, stripTop)), PageWidth, PageHeight);
        const QRect copied = onView & dirty;
        if (copied.isEmpty()) {
            continue;
        }
        const QImage image = pages.page(page);
        const qreal ratio = image.devicePixelRatio();
        // The source is measured in image pixels: a part starting 100 rows down the page is read
        // from row 200 at ratio 2.
        const QPointF from = QPointF(copied.topLeft() - onView.topLeft()) * ratio;
        painter.drawImage(copied, image, QRectF(from, QSizeF(copied.size()) * ratio));
        // What remains at the end is the gaps and the area beside the pages, so no pixel is
        // painted twice.
        white -= copied;
    }
    for (const QRect& part : white) {
        painter.fillRect(part, Qt::white);
    }
}

} // namespace quelvara
