#pragma once

#include <QStringView>
#include <cstdint>

namespace quelvara {

// Reads a count the C-locale way: leading blanks, tabs and line breaks skipped, an optional
// sign, digits, an optional "." and digits; whatever follows is ignored. No number gives 0;
// the value is rounded half to even, and one outside 16 bits becomes -32768.
std::int16_t readCount(QStringView text);

} // namespace quelvara
