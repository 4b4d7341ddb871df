#include "helpview/pagepixels.h"

#include "helpview/helpresources.h"
#include "packedpage/packedpage.h"

#include <QByteArray>
#include <QResource>

namespace quelvara {

bool unpackEmbeddedPage(int page, int scale, void* rows, std::size_t bytes) {
    const QResource resource(helpPagePath(page, scale));
    if (!resource.isValid()) {
        return false;
    }
    // The pages are built in unpacked by the resource compiler, so this reads the program's
    // own bytes without a copy.
    if (resource.compressionAlgorithm() == QResource::NoCompression) {
        return unpackPageRows(QByteArrayView(resource.data(), resource.size()), rows, bytes);
    }
    return unpackPageRows(resource.uncompressedData(), rows, bytes);
}

} // namespace quelvara
