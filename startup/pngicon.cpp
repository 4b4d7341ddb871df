/*
 * Loads an icon through the PNG decoder alone; a failed read gives an empty icon.
 */
#include "startup/pngicon.h"

#include <QImageReader>
#include <QPixmap>

namespace quelvara {

QIcon pngIcon(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(reader.read()));
}

} // namespace quelvara
