#include "helpview/pagepixels.h"

#include "helpview/helpresources.h"

#include <QByteArray>
#include <QResource>
#include <zstd.h>

namespace quelvara {

bool unpackPagePixels(QByteArrayView packed, void* rows, std::size_t bytes) {
    // The size the frame records is checked first: no page is unpacked over the end of `rows`.
    if (ZSTD_getFrameContentSize(packed.data(), static_cast<std::size_t>(packed.size())) != bytes) {
        return false;
    }
    const std::size_t unpacked =
        ZSTD_decompress(rows, bytes, packed.data(), static_cast<std::size_t>(packed.size()));
    return ZSTD_isError(unpacked) == 0 && unpacked == bytes;
}

bool unpackEmbeddedPage(int page, int scale, void* rows, std::size_t bytes) {
    const QResource resource(helpPagePath(page, scale));
    if (!resource.isValid()) {
        return false;
    }
    // The pages are built in unpacked by the resource compiler, so this reads the program's
    // own bytes without a copy.
    if (resource.compressionAlgorithm() == QResource::NoCompression) {
        return unpackPagePixels(QByteArrayView(resource.data(), resource.size()), rows, bytes);
    }
    return unpackPagePixels(resource.uncompressedData(), rows, bytes);
}

} // namespace quelvara
