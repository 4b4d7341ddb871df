#include "pagefile.h"

#include "packedpage/packedpage.h"

#include <QFile>
#include <QPainter>

namespace quelvara {

namespace {

QImage onWhite(const QImage& page) {
    QImage rows(page.size(), PackedPageFormat);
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
    const QByteArray packed =
        packPageRows(rows.constBits(), static_cast<std::size_t>(rows.sizeInBytes()));
    if (packed.isEmpty()) {
        return false;
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(packed) == packed.size() && file.flush();
}

} // namespace quelvara
