#include "draw/tablepage.h"

#include "draw/croppedexport.h"
#include "draw/tablerenderer.h"

#include <QPageSize>
#include <QPainter>
#include <algorithm>

namespace quelvara {

QPageLayout tablePageLayout(const QPageSize& paper, const QMarginsF& minimum) {
    const auto wider = [](qreal margin) { return std::max(margin, TablePageMargin); };
    const QMarginsF margins(wider(minimum.left()), wider(minimum.top()), wider(minimum.right()),
                            wider(minimum.bottom()));
    return QPageLayout(paper, QPageLayout::Landscape, margins, QPageLayout::Millimeter);
}

// One render on a cleared bitmap: drawing over what the bitmap held only deepens antialiased
// edges in pixels, but on a page would put every line and word there twice.
FileError drawTableForPage(TableRenderer& renderer, const Timetable& table, QRect& crop) {
    renderer.clearTableBitmap();
    return renderForExport(renderer, table, crop);
}

void paintTablePage(QPainter& painter, const TableRenderer& renderer, const QRect& crop) {
    const QRectF page = painter.viewport();
    const QSizeF fitted = QSizeF(crop.size()).scaled(page.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), fitted);
    target.moveCenter(page.center());
    painter.save();
    painter.setClipRect(target);
    painter.translate(target.topLeft());
    renderer.paintBitmapContent(painter, crop, fitted.width() / crop.width());
    painter.restore();
}

} // namespace quelvara
