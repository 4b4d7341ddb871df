#pragma once

#include <QFont>

namespace quelvara {

inline constexpr const char* DialogFontFace = "MS Sans Serif";

// The height a dialog asks for: -(dpi x points) / 72, truncated toward zero (negative: the
// character height, leading not counted).
constexpr int dialogFontHeight(int points, int dpiY) {
    return -(dpiY * points) / 72;
}

// The bold face of the dialogs' labels and buttons at the given size.
QFont dialogFont(int points, int dpiY);
QFont dialogFont(int points); // at the primary screen's logical dpi

} // namespace quelvara
