#pragma once

#include "editor/undostep.h"

#include <cstddef>
#include <deque>
#include <functional>

namespace quelvara {

// The steps that can be undone, then those that can be redone. Bounded by count and by memory;
// the oldest steps go first, the newest always stays.
class UndoHistory {
public:
    static constexpr std::size_t MaxSteps = 1000;
    static constexpr std::size_t MaxBytes = std::size_t{64} * 1024 * 1024;

    // A new step drops every step that could have been redone.
    void add(UndoStep step);

    // Hands the step to undo (or redo) to `swap`, which exchanges it with the table; false when
    // there is none.
    using Swap = std::function<void(UndoStep&)>;
    bool undo(const Swap& swap);
    bool redo(const Swap& swap);

    bool canUndo() const { return next > 0; }
    bool canRedo() const { return next < steps.size(); }
    std::size_t stepCount() const { return steps.size(); }
    std::size_t bytes() const { return total; }

private:
    void apply(UndoStep& step, const Swap& swap);

    std::deque<UndoStep> steps;
    std::size_t next = 0; // steps before it can be undone, the rest redone
    std::size_t total = 0;
};

} // namespace quelvara
