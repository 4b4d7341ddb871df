#pragma once

#include "document/colorref.h"

#include <QRgb>

namespace quelvara {

// ColorRef (0x00BBGGRR) <-> Qt (0xAARRGGBB), for non-negative colours only.
constexpr QRgb toQRgb(ColorRef c) {
    return qRgb(redOf(c), greenOf(c), blueOf(c));
}
constexpr ColorRef fromQRgb(QRgb c) {
    return rgb(qRed(c), qGreen(c), qBlue(c));
}

} // namespace quelvara
