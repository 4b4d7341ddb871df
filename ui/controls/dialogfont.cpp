#include "ui/controls/dialogfont.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstdlib>

namespace quelvara {

QFont dialogFont(int points, int dpiY) {
    QFont font(QString::fromLatin1(DialogFontFace));
    font.setBold(true);
    font.setPixelSize(std::max(1, std::abs(dialogFontHeight(points, dpiY))));
    return font;
}

QFont dialogFont(int points) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int dpi = screen ? qRound(screen->logicalDotsPerInchY()) : 96;
    return dialogFont(points, dpi);
}

} // namespace quelvara
