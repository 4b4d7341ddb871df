#pragma once

#include "document/cell.h"
#include "document/colorref.h"

#include <cassert>
#include <cstdint>
#include <functional>
#include <vector>

namespace quelvara {

inline constexpr int MaxColumns = 53;
inline constexpr int MaxRows = 21;
inline constexpr int TableAreaWidth = 980;
inline constexpr int TableAreaHeight = 530;

// The one document: a grid of cells with one line colour and thickness.
// Its counts and cell size change only with the grid, through createTimetable or resetEmpty.
class Timetable {
public:
    ColorRef lineColor = Black;
    std::int16_t lineThickness = 1;

    // Builds a fresh grid; `eachNewCell` sees every cell right after its fields are set, in
    // row order (the editor draws the empty grid in that pass).
    void createTimetable(int columns, int rows, ColorRef color, int thickness,
                         const std::function<void(const Cell&)>& eachNewCell = {});

    // Replaces the grid by an all-zero one of the given size and recomputes the cell size.
    void resetEmpty(int columns, int rows, ColorRef color, int thickness);

    // As resetEmpty, but the cells keep whatever they held: for a reader that then sets or
    // clears each cell, and would otherwise clear the whole grid only to overwrite it.
    void reshape(int columns, int rows, ColorRef color, int thickness);

    Cell& cellAt(int column, int row) { return grid[cellIndex(column, row)]; }
    const Cell& cellAt(int column, int row) const { return grid[cellIndex(column, row)]; }
    // Where the cell stands in cells(), which is in row order.
    std::size_t cellIndex(int column, int row) const {
        assert(contains(column, row));
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
               static_cast<std::size_t>(column);
    }
    bool contains(int column, int row) const {
        return column >= 0 && column < columns && row >= 0 && row < rows;
    }

    const std::vector<Cell>& cells() const { return grid; }
    std::int16_t columnCount() const { return columns; }
    std::int16_t rowCount() const { return rows; }
    std::int16_t cellWidth() const { return width; }
    std::int16_t cellHeight() const { return height; }

private:
    std::int16_t columns = 0;
    std::int16_t rows = 0;
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::vector<Cell> grid; // row-major
};

} // namespace quelvara
