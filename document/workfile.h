#pragma once

#include "document/timetable.h"

#include <cstdint>
#include <span>
#include <vector>

namespace quelvara {

// How reading a work file ended. Anything but Read leaves the table as it was.
enum class WorkFileRead {
    Read,
    Unreadable, // could not be opened or read whole
    NoRecord,   // shorter than one record
    BadCounts,  // the first record's counts lie outside the table limits
};

// One record per cell in row order. The first record carries the table's own counts and lines;
// every other one its cell's stored copies, so a table read and saved unchanged keeps its bytes.
std::vector<std::uint8_t> encodeWorkFile(const Timetable& table);

// Takes size div 436 records: the first one's table settings give a zeroed grid, then every
// record lands in the cell it names (later ones win; cells outside the table are ignored).
// `table` is replaced only when the result is Read.
WorkFileRead decodeWorkFile(std::span<const std::uint8_t> bytes, Timetable& table);

} // namespace quelvara
