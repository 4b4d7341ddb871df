/*
 * Puts a colour into Spanish words; any negative value, not just -1, returns the default-colour
 * phrase before the channels are read.
 */
#include "ui/controls/colourwords.h"

namespace quelvara {

QString colourInWords(ColorRef color) {
    if (color < 0)
        return QStringLiteral("color predeterminado");
    return QStringLiteral("rojo %1, verde %2, azul %3")
        .arg(redOf(color))
        .arg(greenOf(color))
        .arg(blueOf(color));
}

QString nameWithColour(const char* name, ColorRef color) {
    return QString::fromUtf8(name) + QStringLiteral(": ") + colourInWords(color);
}

} // namespace quelvara
