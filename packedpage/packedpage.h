#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <cstddef>
#include <zstd.h>

namespace quelvara {

// A help page as the build packs it and the viewer unpacks it: its rows of PackedPageFormat
// pixels back to back, with no header, in one zstd frame that records their size and carries
// zstd's checksum of them, so a damaged page is refused rather than shown with wrong pixels.
inline constexpr QImage::Format PackedPageFormat = QImage::Format_RGB32;

// The smallest frames zstd makes without its slowest settings: a page is packed once per build
// and unpacked at every start of the viewer.
inline constexpr int PackedPageLevel = 19;

// The frame of the `bytes` bytes at `rows`; empty when zstd fails.
inline QByteArray packPageRows(const void* rows, std::size_t bytes) {
    ZSTD_CCtx* context = ZSTD_createCCtx();
    if (!context)
        return {};
    ZSTD_CCtx_setParameter(context, ZSTD_c_compressionLevel, PackedPageLevel);
    ZSTD_CCtx_setParameter(context, ZSTD_c_checksumFlag, 1);
    QByteArray packed(static_cast<qsizetype>(ZSTD_compressBound(bytes)), Qt::Uninitialized);
    const std::size_t written = ZSTD_compress2(
        context, packed.data(), static_cast<std::size_t>(packed.size()), rows, bytes);
    ZSTD_freeCCtx(context);
    if (ZSTD_isError(written) != 0)
        return {};
    packed.truncate(static_cast<qsizetype>(written));
    return packed;
}

// Unpacks `packed` into the `bytes` bytes at `rows`; false when the frame is damaged, fails its
// checksum or holds another number of bytes, and then `rows` hold nothing worth keeping.
inline bool unpackPageRows(QByteArrayView packed, void* rows, std::size_t bytes) {
    const auto size = static_cast<std::size_t>(packed.size());
    // The size the frame records is checked first: no page is unpacked over the end of `rows`.
    if (ZSTD_getFrameContentSize(packed.data(), size) != bytes)
        return false;
    const std::size_t unpacked = ZSTD_decompress(rows, bytes, packed.data(), size);
    return ZSTD_isError(unpacked) == 0 && unpacked == bytes;
}

} // namespace quelvara
