/*
 * Measures a font once for its base width and height, then converts dialog units to pixels from
 * those two integers alone.
 */
#include "ui/controls/dialogunits.h"

#include <QFontMetrics>

namespace quelvara {

namespace {

constexpr int Letters = 52;

int roundedQuotient(long long numerator, long long denominator) {
    // Adds half the denominator before dividing, in whole numbers: 2 x units at base width 7 are
    // 14 / 4 = 3.5, computed as (28 + 4) / 8 = 4.
    return static_cast<int>((2 * numerator + denominator) / (2 * denominator));
}

int averageLetterAdvance(const QFontMetrics& metrics) {
    long long total = 0;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        total += metrics.horizontalAdvance(QLatin1Char(letter));
        total += metrics.horizontalAdvance(QLatin1Char(static_cast<char>(letter - 'A' + 'a')));
    }
    return roundedQuotient(total, Letters);
}

} // namespace

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    width = averageLetterAdvance(metrics);
    height = metrics.height();
}

int DialogUnits::x(int units) const {
    return roundedQuotient(static_cast<long long>(units) * width, 4);
}

int DialogUnits::y(int units) const {
    return roundedQuotient(static_cast<long long>(units) * height, 8);
}

} // namespace quelvara
