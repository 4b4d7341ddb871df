#pragma once

#include <QFont>

namespace quelvara {

inline constexpr const char* DialogFontFace = "MS Sans Serif";

// The height a dialog asks for: -(dpi x points) / 72, truncated toward zero (negative: the
// character height, leading not counted).
constexpr int dialogFontHeight(int points, int dpiY) {
    return -(dpiY * points) / 72;
}

// The height of the font a dialog laid out in dialog units takes its units from:
// -(dpi x points) / 72 rounded to the nearest (8 points at 96 dpi: -11, where
// dialogFontHeight gives -10).
constexpr int roundedDialogFontHeight(int points, int dpiY) {
    return -((dpiY * points + 36) / 72);
}

// The bold face of the dialogs' labels and buttons at the given size.
QFont dialogFont(int points, int dpiY);
QFont dialogFont(int points); // at the primary screen's logical dpi

// The same face at the rounded height: the font of a dialog laid out in dialog units.
QFont roundedDialogFont(int points, int dpiY);
QFont roundedDialogFont(int points); // at the primary screen's logical dpi

} // namespace quelvara
