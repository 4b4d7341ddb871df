#pragma once

#include <cstddef>

namespace quelvara {

// Unpacks the embedded page 1 to 10 of the set of `scale` as unpackPageRows
// (packedpage/packedpage.h) does; false also when it is missing.
bool unpackEmbeddedPage(int page, int scale, void* rows, std::size_t bytes);

} // namespace quelvara
