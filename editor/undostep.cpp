/*
 * Estimates a step's memory for the history's byte limit, adding what the held state needs beyond
 * the step object.
 */
#include "editor/undostep.h"

#include <string>

namespace quelvara {

namespace {

// Only a capacity above an empty string's means a heap block; the extra byte is the terminator.
std::size_t heapBytes(const std::string& text) {
    // Short strings live inside the object.
    return text.capacity() > std::string().capacity() ? text.capacity() + 1 : 0;
}

std::size_t cellBytes(const Cell& cell) {
    return sizeof(Cell) + heapBytes(cell.text) + heapBytes(cell.format.fontName);
}

struct Measure {
    std::size_t operator()(const UndoStep::CellState& state) const {
        return cellBytes(state.content);
    }
    // Stored inside the variant, so sizeof(UndoStep) covers it.
    std::size_t operator()(const TableLines&) const { return 0; }
    std::size_t operator()(const UndoStep::TableState& state) const {
        std::size_t total = 0;
        for (const Cell& cell : state.table.cells())
            total += cellBytes(cell);
        return total;
    }
};

} // namespace

std::size_t UndoStep::bytes() const {
    return sizeof(UndoStep) + std::visit(Measure{}, other);
}

} // namespace quelvara
