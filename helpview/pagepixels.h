#pragma once

#include <QByteArrayView>
#include <cstddef>

namespace quelvara {

// A page as the generator packs it: one zstd frame of its Format_RGB32 rows back to back.
// Unpacks `packed` into the `bytes` bytes at `rows`; false when the frame is damaged or holds
// another number of bytes, and then `rows` hold nothing worth keeping.
bool unpackPagePixels(QByteArrayView packed, void* rows, std::size_t bytes);

// The same for the embedded page 1 to 10 of the set of `scale`; false also when it is missing.
bool unpackEmbeddedPage(int page, int scale, void* rows, std::size_t bytes);

} // namespace quelvara
