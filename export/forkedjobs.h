#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <functional>
#include <vector>

namespace quelvara {

// What making one output file gave: its bytes, or the outcome and message of its failure.
struct JobResult {
    int outcome = -1; // -1: not made, a job before it in its share failed
    QString message;
    QByteArray bytes;
};

// Makes jobs 0 .. count-1 with `make`, in up to `workers` child processes of this one, each a
// contiguous share in order, stopping at its share's first failure; the results come back in
// order. Most of a PDF's time goes into the toolkit's font embedding, which only whole
// processes run side by side. With one worker, or when no child can be started, the jobs are
// made here.
std::vector<JobResult> makeInChildren(std::size_t count, int workers,
                                      const std::function<JobResult(std::size_t)>& make);

// The cores this process may run on.
int usableCores();

} // namespace quelvara
