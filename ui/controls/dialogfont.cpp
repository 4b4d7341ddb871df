/*
 * Builds bold, pixel-sized fonts: one of the header's two rounding rules turns points and dpi into
 * a negative height, and boldDialogFace takes its magnitude.
 */
#include "ui/controls/dialogfont.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstdlib>

namespace quelvara {

namespace {

QFont boldDialogFace(int height) {
    QFont font(QString::fromLatin1(DialogFontFace));
    font.setBold(true);
    // 8 points at 96 dpi arrive as -10 and give 10 pixels; at least 1, since Qt rejects a pixel
    // size of 0.
    font.setPixelSize(std::max(1, std::abs(height)));
    return font;
}

int screenDpiY() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
}

} // namespace

QFont dialogFont(int points, int dpiY) {
    return boldDialogFace(dialogFontHeight(points, dpiY));
}

QFont dialogFont(int points) {
    return dialogFont(points, screenDpiY());
}

QFont roundedDialogFont(int points, int dpiY) {
    return boldDialogFace(roundedDialogFontHeight(points, dpiY));
}

QFont roundedDialogFont(int points) {
    return roundedDialogFont(points, screenDpiY());
}

} // namespace quelvara
