#include "helpview/pagestrip.h"

#include "helpview/helpids.h"
#include "helpview/pagepixels.h"

#include <QFont>
#include <QPainter>
#include <QThread>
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

// An embedded page unpacked straight into its rows of the strip: no page image of its own and no
// decoding. A page is one block of the strip's bytes, as its rows carry no padding.
bool unpackIntoStrip(StripMemory strip, int page) {
    const qsizetype rowBytes = qsizetype(PageWidth) * strip.scale * 4;
    if (strip.bytesPerLine != rowBytes) {
        return false;
    }
    const auto bytes = static_cast<std::size_t>(PageHeight * strip.scale * rowBytes);
    return unpackEmbeddedPage(page, strip.scale, pageRows(strip, page), bytes);
}

void drawPage(StripMemory strip, int page, const PageLoader& load) {
    QImage region = pageRegion(strip, page);
    const int pageHeight = PageHeight * strip.scale;
    if (!load && unpackIntoStrip(strip, page)) {
        // Only the gap below the page is left to whiten.
        std::memset(
            region.scanLine(pageHeight), 0xFF,
            static_cast<std::size_t>((region.height() - pageHeight) * region.bytesPerLine()));
        return;
    }
    region.fill(Qt::white);
    QPainter painter(&region);
    const QImage image = load ? load(page) : QImage();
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
    QImage image(QSize(PageWidth, PageHeight) * scale, QImage::Format_RGB32);
    if (image.isNull() || !unpackEmbeddedPage(page, scale, image.bits(),
                                              static_cast<std::size_t>(image.sizeInBytes()))) {
        return {};
    }
    image.setDevicePixelRatio(scale);
    return image;
}

QImage composePageStrip(const PageLoader& load, int scale) {
    QImage strip(PageWidth * scale, StripHeight * scale, QImage::Format_RGB32);
    strip.setDevicePixelRatio(scale);
    // A worker for each page where the machine has the cores: the first touch of the strip's
    // memory is shared out as well as the unpacking. The embedded pages are unpacked in place,
    // so no page exists twice.
    const StripMemory memory{strip.bits(), strip.bytesPerLine(), scale};
    std::atomic<int> next = FirstPage;
    const auto work = [&] {
        for (int page = next++; page <= LastPage; page = next++) {
            drawPage(memory, page, load);
        }
    };
    // The cores the program may run on, one left for the window that is built meanwhile.
    const int workers = std::clamp(QThread::idealThreadCount() - 1, 1, LastPage);
    std::vector<std::thread> helpers;
    for (int i = 1; i < workers; ++i) {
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
    // Page pixels to the images' rows.
    const auto scale = static_cast<qint64>(strip.devicePixelRatio());
    const qint64 top = std::clamp<qint64>(stripTop, -StripHeight, PageHeight) * scale;
    const qint64 height = pageImage.height();
    const qint64 first = std::clamp<qint64>(top, 0, height);
    const qint64 last = std::clamp<qint64>(top + strip.height(), 0, height);
    const auto rowBytes = static_cast<std::size_t>(pageImage.bytesPerLine());
    uchar* view = pageImage.bits();
    // White where the strip does not reach: the rows it covers are written once, by the copy.
    std::memset(view, 0xFF, std::size_t(first) * rowBytes);
    if (first < last) {
        // Same width: the rows lie back to back in both images, one block.
        std::memcpy(view + std::size_t(first) * rowBytes,
                    strip.constBits() + std::size_t(first - top) * rowBytes,
                    std::size_t(last - first) * rowBytes);
    }
    const qint64 below = std::max(first, last);
    std::memset(view + std::size_t(below) * rowBytes, 0xFF, std::size_t(height - below) * rowBytes);
}

} // namespace quelvara
