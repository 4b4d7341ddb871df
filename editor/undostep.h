#pragma once

#include "document/cell.h"
#include "document/colorref.h"
#include "document/timetable.h"

#include <QPoint>
#include <cstddef>
#include <cstdint>
#include <variant>

namespace quelvara {

struct TableLines {
    ColorRef color = Black;
    std::int16_t thickness = 1;
};

// One step of the history. It holds only the state on the other side of the step from the
// table as it is; undoing or redoing swaps the two, so a step never keeps a second copy.
struct UndoStep {
    struct CellState {
        QPoint cell;
        Cell content;
    };
    struct TableState {
        Timetable table;
        bool present = false;
    };
    std::variant<CellState, TableLines, TableState> other;

    // Roughly what the step holds in memory, heap included.
    std::size_t bytes() const;
};

} // namespace quelvara
