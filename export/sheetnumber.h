#pragma once

#include <string>
#include <string_view>

namespace quelvara {

// A number as a sheet shows it under a number format code. Covered: "General" and "@" (the
// plain value, up to 10 decimals), fixed decimals ("0", "0.00", "#,##0.00"), percentages
// ("0%", "0.0%"), and dates and times built from d, dd, ddd, dddd, m, mm, mmm, mmmm, yy, yyyy,
// h, hh, mm, ss with literal text. Any other code gives the plain value. Dates count days from
// 1899-12-30, as spreadsheets store them.
std::string shownNumber(double value, std::string_view format);

// The code of a built-in number format of xlsx (those a workbook may use by number alone).
std::string_view builtinNumberFormat(std::size_t identifier);

} // namespace quelvara
