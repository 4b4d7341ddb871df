#include "ui/newtable/countreader.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace quelvara {

namespace {

constexpr std::int16_t OutOfRange = std::numeric_limits<std::int16_t>::min();

bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isLeadingBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\n');
}

// The longest prefix that reads as [sign] digits [. digits], as plain ASCII; empty when it
// holds no digit at all.
std::string numberPrefix(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && isLeadingBlank(text[i])) {
        ++i;
    }
    std::string number;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        number += text[i].toLatin1();
        ++i;
    }
    bool anyDigit = false;
    auto takeDigits = [&] {
        while (i < text.size() && isAsciiDigit(text[i])) {
            number += text[i].toLatin1();
            anyDigit = true;
            ++i;
        }
    };
    takeDigits();
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        number += '.';
        ++i;
        takeDigits();
    }
    return anyDigit ? number : std::string();
}

} // namespace

std::int16_t readCount(QStringView text) {
    std::string number = numberPrefix(text);
    if (number.empty()) {
        return 0;
    }
    // from_chars takes no "+" and never looks at the process locale.
    const char* first = number.data();
    if (*first == '+') {
        ++first;
    }
    double value = 0;
    auto result =
        std::from_chars(first, number.data() + number.size(), value, std::chars_format::fixed);
    if (result.ec != std::errc()) {
        return OutOfRange;
    }
    // Default rounding mode: halves go to the even neighbour.
    double rounded = std::nearbyint(value);
    if (rounded < std::numeric_limits<std::int16_t>::min() ||
        rounded > std::numeric_limits<std::int16_t>::max()) {
        return OutOfRange;
    }
    return static_cast<std::int16_t>(rounded);
}

} // namespace quelvara
