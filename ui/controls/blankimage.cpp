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

} // namespace

QImage blankImage(QSize size, QRgb color) {
    const qsizetype line = qsizetype(size.width()) * 4;
    const auto length = static_cast<std::size_t>(line * size.height());
    void* start = ::mmap(nullptr, length, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    QImage image;
    if (start != MAP_FAILED) {
        image = QImage(static_cast<uchar*>(start), size.width(), size.height(), line,
                       QImage::Format_RGB32, unmap, new Mapping{start, length});
    } else {
        image = QImage(size, QImage::Format_RGB32);
    }
    image.fill(color);
    return image;
}

} // namespace quelvara
