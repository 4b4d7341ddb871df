/*
 * Creates images over anonymous memory mappings, either filled at once or left untouched; the
 * image's cleanup function releases the mapping.
 */
#include "ui/controls/blankimage.h"

#include <sys/mman.h>

namespace quelvara {

namespace {

struct Mapping {
    void* start;
    std::size_t length;
};

void unmap(void* info) {
    const auto* mapping = static_cast<Mapping*>(info);
    ::munmap(mapping->start, mapping->length);
    delete mapping;
}

// RGB32 takes 4 bytes a pixel, so a 100-pixel row is 400 bytes without padding. If mapping fails,
// as it does for a zero length, QImage allocates its own memory.
QImage mappedImage(QSize size, int flags) {
    const qsizetype line = qsizetype(size.width()) * 4;
    const auto length = static_cast<std::size_t>(line * size.height());
    void* start =
        ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | flags, -1, 0);
    if (start == MAP_FAILED)
        return QImage(size, QImage::Format_RGB32);
    return QImage(static_cast<uchar*>(start), size.width(), size.height(), line,
                  QImage::Format_RGB32, unmap, new Mapping{start, length});
}

} // namespace

QImage blankImage(QSize size, QRgb color) {
    QImage image = mappedImage(size, MAP_POPULATE);
    image.fill(color);
    return image;
}

QImage untouchedImage(QSize size) {
    return mappedImage(size, 0);
}

} // namespace quelvara
