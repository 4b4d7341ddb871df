#include "export/picturewriter.h"

#include "draw/bmpwriter.h"
#include "draw/croppedexport.h"
#include "draw/tablerenderer.h"
#include "editor/editorcore.h"

#include <QBuffer>
#include <QPainter>
#include <cmath>

namespace quelvara {

namespace {

// The table is laid out in pixels of a 96 dpi screen.
constexpr double ScreenDotsPerMeter = 96 / 0.0254;

// Scale 1 is the bitmap itself; a larger scale paints the same drawing again, at that scale.
FileError tablePicture(TableRenderer& renderer, const Timetable& table, int scale,
                       QImage& picture) {
    if (scale == 1)
        return renderCroppedTable(renderer, table, picture);
    QRect crop;
    if (const FileError rendered = renderForExport(renderer, table, crop); !rendered.ok())
        return rendered;
    picture = QImage(crop.size() * scale, QImage::Format_RGB32);
    if (picture.isNull())
        return outOfMemory();
    picture.fill(Qt::white);
    QPainter painter(&picture);
    renderer.paintBitmapContent(painter, crop, scale);
    return {};
}

} // namespace

bool PictureWriter::add(EditorCore& core, int scale) {
    core.showReadTable(); // the export draws over what "Leer" drew
    if (!tablePicture(core.tableRenderer(), core.timetable(), scale, picture).ok())
        return false;
    const int dotsPerMeter = static_cast<int>(std::lround(ScreenDotsPerMeter * scale));
    picture.setDotsPerMeterX(dotsPerMeter);
    picture.setDotsPerMeterY(dotsPerMeter);
    return true;
}

QByteArray PictureWriter::finish() {
    if (encoding == Bmp) {
        const std::vector<std::uint8_t> bytes = encodeBmp24(picture);
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

} // namespace quelvara
