#pragma once

#include "document/colorref.h"

#include <compare>
#include <cstdint>
#include <map>
#include <string>

struct lxw_workbook;
struct lxw_format;

namespace quelvara {

struct Cell;
class Timetable;

// What a cell looks like in a sheet; cells that look alike share one format.
struct SheetLook {
    std::int64_t fill;  // 0xRRGGBB, or -1 for none
    std::int64_t text;  // 0xRRGGBB
    std::string font;   // Windows-1252; empty: the sheet's default
    int points;         // 0: the sheet's default
    int styles;         // the cell's style mask without Leading
    int alignment;      // 0: the sheet's default
    std::int64_t lines; // 0xRRGGBB
    int border;         // the border style of the table's thickness

    auto operator<=>(const SheetLook&) const = default;
};

// The formats of one workbook, made as cells first need them and owned by the workbook.
class SheetFormats {
public:
    explicit SheetFormats(lxw_workbook* book) : book(book) {}
    lxw_format* formatOf(const Cell& cell, const Timetable& table);

    static SheetLook lookOf(const Cell& cell, const Timetable& table);

private:
    lxw_format* make(const SheetLook& look) const;

    lxw_workbook* book;
    std::map<SheetLook, lxw_format*> made;
};

} // namespace quelvara
