#include "pagepixels.h"

#include <QFile>
#include <QPainter>
#include <zstd.h>

namespace quelvara {

namespace {

// The smallest frames zstd makes without its slowest settings: a page is written once per
// build and unpacked at every start of the viewer.
constexpr int CompressionLevel = 19;

QImage onWhite(const QImage& page) {
    QImage rows(page.size(), QImage::Format_RGB32);
    rows.fill(Qt::white);
    QPainter painter(&rows);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QImage source = page;
    source.setDevicePixelRatio(1);
    painter.drawImage(0, 0, source);
    return rows;
}

} // namespace

bool savePagePixels(const QImage& page, const QString& path) {
    const QImage rows = onWhite(page);
    // Rows of an RGB32 image are padded to 4 bytes only, so they already lie back to back.
    Q_ASSERT(rows.bytesPerLine() == qsizetype(rows.width()) * 4);
    const auto size = static_cast<std::size_t>(rows.sizeInBytes());
    QByteArray packed(static_cast<qsizetype>(ZSTD_compressBound(size)), Qt::Uninitialized);
    const std::size_t written =
        ZSTD_compress(packed.data(), packed.size(), rows.constBits(), size, CompressionLevel);
    if (ZSTD_isError(written) != 0) {
        return false;
    }
    packed.truncate(static_cast<qsizetype>(written));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(packed) == packed.size() && file.flush();
}

} // namespace quelvara
