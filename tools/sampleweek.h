#pragma once

#include "document/colorref.h"

namespace quelvara {

class Timetable;

// The school week the help pages and the README's screenshots show.
inline constexpr int SampleColumns = 6;
inline constexpr int SampleRows = 7;
inline constexpr ColorRef SampleHeadingColor = rgb(180, 206, 240);
inline constexpr ColorRef SampleHourColor = rgb(255, 242, 204);
inline constexpr ColorRef SampleBreakColor = rgb(214, 238, 214);

// Fills a table of SampleColumns x SampleRows cells with the week.
void fillSampleWeek(Timetable& table);

} // namespace quelvara
