#include "document/timetable.h"

#include <cassert>

namespace quelvara {

namespace {

constexpr bool withinLimits(int columns, int rows) {
    return columns >= 1 && columns <= MaxColumns && rows >= 1 && rows <= MaxRows;
}

} // namespace

void Timetable::resetEmpty(int columns, int rows, ColorRef color, int thickness) {
    assert(withinLimits(columns, rows));
    columnCount = static_cast<std::int16_t>(columns);
    rowCount = static_cast<std::int16_t>(rows);
    cellWidth = static_cast<std::int16_t>(TableAreaWidth / columns);
    cellHeight = static_cast<std::int16_t>(TableAreaHeight / rows);
    lineColor = color;
    lineThickness = static_cast<std::int16_t>(thickness);
    grid.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), Cell{});
}

void Timetable::createTimetable(int columns, int rows, ColorRef color, int thickness,
                                const std::function<void(const Cell&)>& eachNewCell) {
    resetEmpty(columns, rows, color, thickness);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            Cell& cell = cellAt(c, r);
            cell.left = c * cellWidth + 1;
            cell.top = r * cellHeight + 1;
            cell.right = (c + 1) * cellWidth + 1;
            cell.bottom = (r + 1) * cellHeight + 1;
            cell.column = static_cast<std::int16_t>(c);
            cell.row = static_cast<std::int16_t>(r);
            cell.backColor = White;
            cell.textColor = Black;
            cell.fontName = "Times New Roman";
            cell.fontSize = 10;
            cell.alignment = AlignLeft;
            cell.tableColumns = columnCount;
            cell.tableRows = rowCount;
            cell.tableLineThickness = lineThickness;
            cell.tableLineColor = lineColor;
            if (eachNewCell) {
                eachNewCell(cell);
            }
        }
    }
}

bool Timetable::contains(int column, int row) const {
    return column >= 0 && column < columnCount && row >= 0 && row < rowCount;
}

Cell& Timetable::cellAt(int column, int row) {
    assert(contains(column, row));
    return grid[static_cast<std::size_t>(row) * static_cast<std::size_t>(columnCount) +
                static_cast<std::size_t>(column)];
}

const Cell& Timetable::cellAt(int column, int row) const {
    assert(contains(column, row));
    return grid[static_cast<std::size_t>(row) * static_cast<std::size_t>(columnCount) +
                static_cast<std::size_t>(column)];
}

} // namespace quelvara
