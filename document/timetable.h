#pragma once

#include "document/cell.h"
#include "document/colorref.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace quelvara {

inline constexpr int MaxColumns = 53;
inline constexpr int MaxRows = 21;
inline constexpr int TableAreaWidth = 980;
inline constexpr int TableAreaHeight = 530;

// The one document: a grid of cells with one line colour and thickness.
class Timetable {
public:
    std::int16_t columnCount = 0;
    std::int16_t rowCount = 0;
    std::int16_t cellWidth = 0;
    std::int16_t cellHeight = 0;
    ColorRef lineColor = Black;
    std::int16_t lineThickness = 1;

    // Builds a fresh grid; `eachNewCell` sees every cell right after its fields are set, in
    // row order (the editor draws the empty grid in that pass).
    void createTimetable(int columns, int rows, ColorRef color, int thickness,
                         const std::function<void(const Cell&)>& eachNewCell = {});

    // Replaces the grid by an all-zero one of the given size and recomputes the cell size;
    // used when a table is read back from a file.
    void resetEmpty(int columns, int rows, ColorRef color, int thickness);

    Cell& cellAt(int column, int row);
    const Cell& cellAt(int column, int row) const;
    bool contains(int column, int row) const;

    const std::vector<Cell>& cells() const { return grid; }

private:
    std::vector<Cell> grid; // row-major
};

} // namespace quelvara
