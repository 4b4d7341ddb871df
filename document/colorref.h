#pragma once

#include <cstdint>

namespace quelvara {

// 0x00BBGGRR, red in the low byte. As a drawing argument -1 means "default colour" and -2
// "transparent / no fill".
using ColorRef = std::int32_t;

inline constexpr ColorRef DefaultColor = -1;
inline constexpr ColorRef NoColor = -2;
inline constexpr ColorRef White = 0x00FFFFFF;
inline constexpr ColorRef Black = 0;

constexpr ColorRef rgb(int red, int green, int blue) {
    return static_cast<ColorRef>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int redOf(ColorRef c) {
    return c & 0xFF;
}
constexpr int greenOf(ColorRef c) {
    return (c >> 8) & 0xFF;
}
constexpr int blueOf(ColorRef c) {
    return (c >> 16) & 0xFF;
}

} // namespace quelvara
