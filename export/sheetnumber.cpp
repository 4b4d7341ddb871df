/*
 * Formats a number as text under a number format code. shownNumber() tries the code as a
 * fixed-decimal or percent pattern, then as a date pattern, and falls back to the plain value when
 * neither takes the whole code. For a date, momentOf() splits the serial into calendar fields and
 * dated() walks the code run by run to write them. builtinNumberFormat() supplies the codes of
 * formats known only by number. Nothing is kept between calls.
 */
#include "export/sheetnumber.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace quelvara {

namespace {

std::string plain(double value) {
    if (!std::isfinite(value))
        return std::isnan(value) ? "#NUM!" : (value > 0 ? "#NUM!" : "-#NUM!");
    char text[64];
    std::snprintf(text, sizeof text, "%.10f", value);
    std::string shown = text;
    if (shown.find('.') != std::string::npos) {
        // Trailing zeros go, then a point left bare: 2.5 prints as "2.5000000000" and becomes
        // "2.5", while 3 becomes "3." and then "3".
        shown.erase(shown.find_last_not_of('0') + 1);
        if (shown.back() == '.')
            shown.pop_back();
    }
    // A tiny negative such as -0.00000000001 prints as "-0.0000000000" and is trimmed to "-0", so
    // the sign is dropped here.
    return shown == "-0" ? "0" : shown;
}

// "1234567.5" as "1,234,567.5".
std::string grouped(const std::string& digits) {
    const std::size_t start = !digits.empty() && digits[0] == '-' ? 1 : 0;
    // Without a point find() gives npos, which min() turns into the length.
    const std::size_t end = std::min(digits.find('.'), digits.size());
    std::string shown = digits.substr(0, start);
    for (std::size_t at = start; at < end; ++at) {
        // Digits are counted back from the point. The test on start keeps a comma from leading:
        // "-123456" has six digits left at its first one, yet gives "-123,456".
        if (at > start && (end - at) % 3 == 0)
            shown += ',';
        shown += digits[at];
    }
    return shown + digits.substr(end);
}

// "0.00", "#,##0", "0.0%": the digits after the point, grouping and percent.
bool fixed(std::string_view format, double value, std::string& shown) {
    // shown is written only once the whole code has been accepted, so after false it is as the
    // caller gave it and dated() can append to it.
    bool percent = false;
    if (format.ends_with('%')) {
        percent = true;
        format.remove_suffix(1);
    }
    const bool group = format.starts_with("#,##");
    if (group)
        format.remove_prefix(4);
    if (format.empty() || format[0] != '0')
        return false;
    format.remove_prefix(1);
    int decimals = 0;
    if (!format.empty()) {
        if (format[0] != '.')
            return false;
        format.remove_prefix(1);
        for (char c : format)
            if (c != '0')
                return false;
        decimals = int(format.size());
    }
    if (!format.empty() && decimals == 0)
        return false;
    char text[64];
    // Under "0.0%" a value of 0.256 is printed as 25.6, and the percent sign is added after any
    // grouping.
    std::snprintf(text, sizeof text, "%.*f", decimals, percent ? value * 100 : value);
    shown = group ? grouped(text) : text;
    if (percent)
        shown += '%';
    return true;
}

struct Moment {
    int year, month, day, weekday, hour, minute, second;
};

// Days from 1899-12-30 to a civil date (Howard Hinnant's algorithm, inverted).
Moment momentOf(double serial) {
    // Rounding to whole seconds comes before the split, so a time a fraction short of midnight
    // carries into the next day instead of showing 60 seconds.
    const double rounded = std::floor(serial * 86400.0 + 0.5);
    const long long seconds = static_cast<long long>(rounded);
    long long days = seconds / 86400;
    long long rest = seconds % 86400;
    // Division truncates toward zero, so a negative serial needs its remainder brought back into
    // the day: -0.25 gives days 0 and rest -21600, which become -1 and 64800, that is 18:00 on
    // 1899-12-29.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Years are counted from 1 March here, which puts the leap day last. Serial 45000 gives z
    // 738899, era 5, doe 8414, yoe 23, doy 14 and mp 0, which is 15 March 2023.
    const long long z = days - 25569 + 719468; // 1970-01-01 is serial 25569
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const int day = int(doy - (153 * mp + 2) / 5 + 1);
    const int month = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February close a year that began in March, so they belong to the next calendar
    // year.
    const int year = int(yoe + era * 400 + (month <= 2 ? 1 : 0));
    const int weekday = int(((days % 7) + 7 + 6) % 7); // 0 = Sunday; serial 1 was a Sunday
    return {year, month, day, weekday, int(rest / 3600), int(rest / 60 % 60), int(rest % 60)};
}

const std::array<const char*, 12> Months{"enero",      "febrero", "marzo",     "abril",
                                         "mayo",       "junio",   "julio",     "agosto",
                                         "septiembre", "octubre", "noviembre", "diciembre"};
// In the order of Moment::weekday, so Sunday must stay first.
const std::array<const char*, 7> Days{"domingo", "lunes",   "martes", "miércoles",
                                      "jueves",  "viernes", "sábado"};

std::string twoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

std::size_t runOf(std::string_view format, std::size_t at) {
    std::size_t end = at;
    while (end < format.size() && std::tolower(static_cast<unsigned char>(format[end])) ==
                                      std::tolower(static_cast<unsigned char>(format[at])))
        ++end;
    return end - at;
}

// Whether an "m" run at `at` means minutes: after an hour or before seconds.
bool minutesAt(std::string_view format, std::size_t at, bool afterHour) {
    if (afterHour)
        return true;
    // The caller passes the position after the run. In "mm:ss" the s is met first, so these are
    // minutes; in "dd/mm/yyyy" the y ends the search, so it is a month.
    for (std::size_t next = at; next < format.size(); ++next) {
        const char c = char(std::tolower(static_cast<unsigned char>(format[next])));
        if (c == 's')
            return true;
        if (std::isalpha(static_cast<unsigned char>(c)) && c != 'm')
            return false;
    }
    return false;
}

bool dated(std::string_view format, double value, std::string& shown) {
    if (format.find_first_of("dDyYhHsS") == std::string_view::npos)
        return false;
    const Moment m = momentOf(value);
    bool afterHour = false;
    for (std::size_t at = 0; at < format.size();) {
        const char c = char(std::tolower(static_cast<unsigned char>(format[at])));
        const std::size_t run = runOf(format, at);
        if (c == '"') {
            const std::size_t close = format.find('"', at + 1);
            if (close == std::string_view::npos)
                return false;
            // Literal text skips the update of afterHour below, so in h"h"mm the mm still means
            // minutes.
            shown += format.substr(at + 1, close - at - 1);
            at = close + 1;
            continue;
        }
        if (c == '\\' && at + 1 < format.size()) {
            shown += format[at + 1];
            at += 2;
            continue;
        }
        if (c == '[' || c == '#' || c == '0' || c == '?' || c == 'e' || c == 'a' || c == 'g')
            return false; // elapsed times, locales, AM/PM, numbers: not a plain date
        if (c == 'd')
            shown += run == 1   ? std::to_string(m.day)
                     : run == 2 ? twoDigits(m.day)
                     : run == 3 ? std::string(Days[std::size_t(m.weekday)]).substr(0, 3)
                                : Days[std::size_t(m.weekday)];
        else if (c == 'y')
            shown += run <= 2 ? twoDigits(m.year % 100) : std::to_string(m.year);
        else if (c == 'h')
            shown += run == 1 ? std::to_string(m.hour) : twoDigits(m.hour);
        else if (c == 's')
            shown += run == 1 ? std::to_string(m.second) : twoDigits(m.second);
        else if (c == 'm' && minutesAt(format, at + run, afterHour))
            shown += run == 1 ? std::to_string(m.minute) : twoDigits(m.minute);
        else if (c == 'm')
            shown += run == 1   ? std::to_string(m.month)
                     : run == 2 ? twoDigits(m.month)
                     : run == 3 ? std::string(Months[std::size_t(m.month - 1)]).substr(0, 3)
                                : Months[std::size_t(m.month - 1)];
        else
            shown += format.substr(at, run);
        // Only letters change this: the colon of "h:mm" leaves it set, and the m then clears it.
        if (std::isalpha(static_cast<unsigned char>(c)))
            afterHour = c == 'h';
        at += run;
    }
    return true;
}

} // namespace

std::string shownNumber(double value, std::string_view format) {
    // Only the first section (positive numbers) is looked at; a sign stays the number's.
    format = format.substr(0, format.find(';'));
    std::string shown;
    if (format.empty() || format == "General" || format == "@")
        return plain(value);
    if (fixed(format, value, shown) || dated(format, value, shown))
        return shown;
    // Whatever dated() wrote before giving up stays in shown and is dropped.
    return plain(value);
}

// The views point at string literals, so they stay valid after the call. Identifiers without a
// case get "General", and with it the plain value.
std::string_view builtinNumberFormat(std::size_t identifier) {
    switch (identifier) {
    case 1:
        return "0";
    case 2:
        return "0.00";
    case 3:
        return "#,##0";
    case 4:
        return "#,##0.00";
    case 9:
        return "0%";
    case 10:
        return "0.00%";
    case 14:
        return "dd/mm/yyyy";
    case 15:
        return "d-mmm-yy";
    case 16:
        return "d-mmm";
    case 17:
        return "mmm-yy";
    case 18:
        return "h:mm AM/PM";
    case 19:
        return "h:mm:ss AM/PM";
    case 20:
        return "h:mm";
    case 21:
        return "h:mm:ss";
    case 22:
        return "dd/mm/yyyy h:mm";
    case 45:
        return "mm:ss";
    case 46:
        return "[h]:mm:ss";
    case 47:
        return "mm:ss.0";
    case 49:
        return "@";
    default:
        return "General";
    }
}

} // namespace quelvara
