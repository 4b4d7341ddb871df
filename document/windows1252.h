#pragma once

#include <string>
#include <string_view>

namespace quelvara {

// Stored texts are Windows-1252. The five bytes the code page leaves undefined map to the C1
// controls of the same value, so a read-then-save is byte-exact.
std::u16string decodeWindows1252(std::string_view bytes);

// Characters the code page cannot hold become '?' (a surrogate pair counts as one character).
std::string encodeWindows1252(std::u16string_view text);

} // namespace quelvara
