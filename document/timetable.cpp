/*
 * Sizes and fills the cell grid in three layers, each calling the one before: reshape sets the
 * counts, cell size and grid length, resetEmpty also clears the cells, and createTimetable then
 * gives each its place and default look.
 */
#include "document/timetable.h"

#include <algorithm>
#include <cassert>

namespace quelvara {

namespace {

[[maybe_unused]] constexpr bool withinLimits(int columns, int rows) { // for the assertion only
    return columns >= 1 && columns <= MaxColumns && rows >= 1 && rows <= MaxRows;
}

} // namespace

void Timetable::reshape(int columnCount, int rowCount, ColorRef color, int thickness) {
    assert(withinLimits(columnCount, rowCount));
    columns = static_cast<std::int16_t>(columnCount);
    rows = static_cast<std::int16_t>(rowCount);
    // Whole pixels only: 53 columns give 980 / 53 = 18, so the cells cover 954 and the last 26
    // stay outside the grid. A count of 0 would divide by zero, hence the precondition above.
    width = static_cast<std::int16_t>(TableAreaWidth / columnCount);
    height = static_cast<std::int16_t>(TableAreaHeight / rowCount);
    lineColor = color;
    lineThickness = static_cast<std::int16_t>(thickness);
    // Kept cells stay at their index, not at their column and row: index 5 is (5, 0) with 10
    // columns but (1, 1) with 4.
    grid.resize(static_cast<std::size_t>(columnCount) * static_cast<std::size_t>(rowCount));
}

void Timetable::resetEmpty(int columnCount, int rowCount, ColorRef color, int thickness) {
    reshape(columnCount, rowCount, color, thickness);
    std::fill(grid.begin(), grid.end(), Cell{});
}

void Timetable::createTimetable(int columnCount, int rowCount, ColorRef color, int thickness,
                                const std::function<void(const Cell&)>& eachNewCell) {
    resetEmpty(columnCount, rowCount, color, thickness);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            Cell& cell = cellAt(c, r);
            cell.left = c * width + 1;
            cell.top = r * height + 1;
            cell.right = (c + 1) * width + 1;
            cell.bottom = (r + 1) * height + 1;
            cell.column = static_cast<std::int16_t>(c);
            cell.row = static_cast<std::int16_t>(r);
            cell.format.backColor = White;
            cell.format.textColor = Black;
            cell.format.fontName = "Times New Roman";
            cell.format.fontSize = 10;
            cell.alignment = AlignLeft;
            // Every cell carries the table's settings because a work file has no header: the
            // reader takes them from its first record.
            cell.tableColumns = columns;
            cell.tableRows = rows;
            cell.tableLineThickness = lineThickness;
            cell.tableLineColor = lineColor;
            if (eachNewCell) {
                eachNewCell(cell);
            }
        }
    }
}

} // namespace quelvara
