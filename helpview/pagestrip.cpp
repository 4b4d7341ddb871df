#include "helpview/pagestrip.h"

#include "helpview/helpids.h"
#include "helpview/helpresources.h"

#include <QFont>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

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

// The rows of one page and its gap in the strip, as an image of its own over the strip's
// memory, so that pages can be drawn side by side without sharing a painter or an image.
struct StripMemory {
    uchar* bits;
    qsizetype bytesPerLine;
    int scale;
};

QImage pageRegion(StripMemory strip, int page) {
    const qsizetype top = qsizetype(page - FirstPage) * PageSpacing * strip.scale;
    QImage region(strip.bits + top * strip.bytesPerLine, PageWidth * strip.scale,
                  PageSpacing * strip.scale, strip.bytesPerLine, QImage::Format_RGB32);
    region.setDevicePixelRatio(strip.scale);
    return region;
}

uchar* pageRows(StripMemory strip, int page) {
    return strip.bits +
           qsizetype(page - FirstPage) * PageSpacing * strip.scale * strip.bytesPerLine;
}

// An embedded page decoded straight into its rows of the strip: no page image of its own and no
// conversion. False when the file is not an opaque page of the strip's size, so that the rows
// hold nothing worth keeping.
bool decodeIntoStrip(StripMemory strip, int page) {
    QImageReader reader(helpImagePath(FirstPageImage + page - FirstPage, strip.scale));
    QImage rows(pageRows(strip, page), PageWidth * strip.scale, PageHeight * strip.scale,
                strip.bytesPerLine, QImage::Format_ARGB32);
    if (!reader.read(&rows) || rows.constBits() != pageRows(strip, page)) {
        return false;
    }
    for (int y = 0; y < rows.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rows.constScanLine(y));
        if (!std::all_of(line, line + rows.width(), [](QRgb p) { return qAlpha(p) == 255; })) {
            return false;
        }
    }
    return true;
}

void drawPage(StripMemory strip, int page, const PageLoader& load) {
    QImage region = pageRegion(strip, page);
    const int pageHeight = PageHeight * strip.scale;
    if (!load && decodeIntoStrip(strip, page)) {
        // Only the gap below the page is left to whiten.
        std::memset(
            region.scanLine(pageHeight), 0xFF,
            static_cast<std::size_t>((region.height() - pageHeight) * region.bytesPerLine()));
        return;
    }
    region.fill(Qt::white);
    QPainter painter(&region);
    const QImage image = load ? load(page) : loadPageImage(page, strip.scale);
    if (image.isNull()) {
        drawMissingPageNotice(painter, page, 0);
        return;
    }
    const qreal ratio = image.devicePixelRatio();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, ratio != strip.scale);
    painter.drawImage(QRectF(0, 0, PageWidth, PageHeight), image,
                      QRectF(0, 0, PageWidth * ratio, PageHeight * ratio));
}

} // namespace

QImage loadPageImage(int page, int scale) {
    return loadHelpImage(FirstPageImage + page - FirstPage, scale);
}

QImage composePageStrip(const PageLoader& load, int scale) {
    QImage strip(PageWidth * scale, StripHeight * scale, QImage::Format_RGB32);
    strip.setDevicePixelRatio(scale);
    // Decoding the pages is most of the start-up: a worker for each page where the machine has
    // the cores. The embedded pages are decoded in place, so no page exists twice.
    const StripMemory memory{strip.bits(), strip.bytesPerLine(), scale};
    std::atomic<int> next = FirstPage;
    const auto work = [&] {
        for (int page = next++; page <= LastPage; page = next++) {
            drawPage(memory, page, load);
        }
    };
    const unsigned workers =
        std::clamp(std::thread::hardware_concurrency(), 1U, unsigned(LastPage));
    std::vector<std::thread> helpers;
    for (unsigned i = 1; i < workers; ++i) {
        helpers.emplace_back(work);
    }
    work();
    for (std::thread& helper : helpers) {
        helper.join();
    }
    return strip;
}

QImage makePageImage(const QImage& strip) {
    const qreal scale = strip.devicePixelRatio();
    QImage view(QSize(PageWidth, PageHeight) * scale, strip.format());
    view.setDevicePixelRatio(scale);
    return view;
}

void renderPageImage(QImage& pageImage, const QImage& strip, qint64 stripTop) {
    Q_ASSERT(pageImage.bytesPerLine() == strip.bytesPerLine());
    pageImage.fill(Qt::white);
    // Page pixels to the images' rows.
    const auto scale = static_cast<qint64>(strip.devicePixelRatio());
    const qint64 top = std::clamp<qint64>(stripTop, -StripHeight, PageHeight) * scale;
    const qint64 height = pageImage.height();
    const qint64 first = std::clamp<qint64>(top, 0, height);
    const qint64 last = std::clamp<qint64>(top + strip.height(), 0, height);
    if (first < last) {
        // Same width: the rows lie back to back in both images, one block.
        std::memcpy(pageImage.scanLine(static_cast<int>(first)),
                    strip.constScanLine(static_cast<int>(first - top)),
                    static_cast<std::size_t>((last - first) * strip.bytesPerLine()));
    }
}

} // namespace quelvara
