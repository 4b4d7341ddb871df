#include "helpview/pagestrip.h"

#include "helpview/helpids.h"
#include "helpview/helpresources.h"

#include <QFont>
#include <QPainter>
#include <algorithm>
#include <cstring>

namespace quelvara {

namespace {

void drawMissingPageNotice(QPainter& painter, int page, int top) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(40, top + 40, PageWidth - 80, 30), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("No se ha podido cargar la pagina %1 de la ayuda.").arg(page));
}

} // namespace

QImage loadPageImage(int page) {
    return QImage(helpImagePath(FirstPageImage + page - FirstPage));
}

QImage composePageStrip(const PageLoader& load) {
    QImage strip(PageWidth, StripHeight, QImage::Format_RGB32);
    strip.fill(Qt::white);
    QPainter painter(&strip);
    for (int page = FirstPage; page <= LastPage; ++page) {
        const int top = (page - FirstPage) * PageSpacing;
        const QImage image = load(page);
        if (image.isNull()) {
            drawMissingPageNotice(painter, page, top);
        } else {
            painter.drawImage(QPoint(0, top), image, QRect(0, 0, PageWidth, PageHeight));
        }
    }
    return strip;
}

void renderPageImage(QImage& pageImage, const QImage& strip, qint64 stripTop) {
    pageImage.fill(Qt::white);
    const qint64 height = pageImage.height();
    const qint64 first = std::clamp<qint64>(stripTop, 0, height);
    const qint64 last = std::clamp<qint64>(stripTop + strip.height(), 0, height);
    const auto rowBytes =
        static_cast<std::size_t>(std::min(pageImage.bytesPerLine(), strip.bytesPerLine()));
    for (qint64 y = first; y < last; ++y) {
        std::memcpy(pageImage.scanLine(static_cast<int>(y)),
                    strip.constScanLine(static_cast<int>(y - stripTop)), rowBytes);
    }
}

} // namespace quelvara
