/*
 * Keeps all steps in one deque split at next, with a running byte total to bound it.
 */
#include "editor/undohistory.h"

namespace quelvara {

void UndoHistory::add(UndoStep step) {
    while (steps.size() > next) {
        total -= steps.back().bytes();
        steps.pop_back();
    }
    total += step.bytes();
    steps.push_back(std::move(step));
    ++next;
    // Dropping the oldest step shifts the others down, so next moves with them.
    while (steps.size() > 1 && (steps.size() > MaxSteps || total > MaxBytes)) {
        total -= steps.front().bytes();
        steps.pop_front();
        --next;
    }
}

bool UndoHistory::undo(const Swap& swap) {
    if (!canUndo())
        return false;
    --next;
    apply(steps[next], swap);
    return true;
}

bool UndoHistory::redo(const Swap& swap) {
    if (!canRedo())
        return false;
    apply(steps[next], swap);
    ++next;
    return true;
}

void UndoHistory::apply(UndoStep& step, const Swap& swap) {
    // The swap can change the step's size, so it is measured on both sides.
    total -= step.bytes();
    swap(step);
    total += step.bytes();
}

} // namespace quelvara
