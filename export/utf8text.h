#pragma once

#include <string>
#include <string_view>

namespace quelvara {

// A stored Windows-1252 text as UTF-8, byte by byte from a table: a workbook converts every
// cell's text, and going through UTF-16 took a third of its time.
void appendUtf8(std::string& out, std::string_view windows1252);
std::string utf8Of(std::string_view windows1252);

} // namespace quelvara
