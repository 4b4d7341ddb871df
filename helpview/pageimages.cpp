/*
 * Produces one help page as an image at a given scale, either from a caller's loader or from the
 * embedded set. An image that already fits passes straight through makePage; anything else, or a
 * notice when there is none, is drawn on a white page. Each image carries the scale as its device
 * pixel ratio, so painting here is laid out in page pixels.
 */
#include "helpview/pageimages.h"

#include "helpview/helpids.h"
#include "helpview/pagepixels.h"

#include <QFont>
#include <QPainter>

namespace quelvara {

namespace {

void drawMissingPageNotice(QPainter& painter, int page) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(40, 40, PageWidth - 80, 30), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("No se ha podido cargar la pagina %1 de la ayuda.").arg(page));
}

QImage blankPage(int scale) {
    QImage image(QSize(PageWidth, PageHeight) * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    return image;
}

} // namespace

QImage loadPageImage(int page, int scale) {
    QImage image(QSize(PageWidth, PageHeight) * scale, QImage::Format_RGB32);
    // A null image has no rows to unpack into, so it is ruled out first. After a failed unpack the
    // rows may be half written, so the image is dropped.
    if (image.isNull() || !unpackEmbeddedPage(page, scale, image.bits(),
                                              static_cast<std::size_t>(image.sizeInBytes()))) {
        return {};
    }
    image.setDevicePixelRatio(scale);
    return image;
}

QImage makePage(int page, const PageLoader& load, int scale) {
    const QImage loaded = load ? load(page) : loadPageImage(page, scale);
    const QSize pixels = QSize(PageWidth, PageHeight) * scale;
    // All four must match to skip the redraw: at scale 2 that means 1588 x 1800 pixels at ratio 2.
    if (!loaded.isNull() && loaded.size() == pixels && loaded.format() == QImage::Format_RGB32 &&
        loaded.devicePixelRatio() == scale) {
        return loaded;
    }
    QImage shown = blankPage(scale);
    QPainter painter(&shown);
    if (loaded.isNull()) {
        drawMissingPageNotice(painter, page);
        return shown;
    }
    const qreal ratio = loaded.devicePixelRatio();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, ratio != scale);
    // The source rectangle counts the image's own pixels: at scale 2, an image of ratio 1 gives
    // 794 x 900 pixels to fill 1588 x 1800.
    painter.drawImage(QRectF(0, 0, PageWidth, PageHeight), loaded,
                      QRectF(0, 0, PageWidth * ratio, PageHeight * ratio));
    return shown;
}

} // namespace quelvara
