#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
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

using JobMaker = std::function<JobResult(std::size_t)>;
// Takes one job's result as soon as it is there: a share's in order, the shares interleaved.
using JobArrived = std::function<void(std::size_t, JobResult&&)>;

struct Workers {
    int count = 1;
    // A worker that sends nothing for this long is killed and the rest of its share made here.
    std::chrono::milliseconds silence = std::chrono::seconds(30);
};

// Makes jobs 0 .. count-1 with `make`, in up to `workers.count` child processes of this one,
// each a contiguous share in order, stopping at its share's first failure, and hands each
// result to `arrived` in this process, so only one output per worker is held at a time. Most
// of a PDF's time goes into the toolkit's font embedding, which only whole processes run side
// by side. Workers die with this process. A share whose worker dies, stops or cannot be
// started is finished here, as are all jobs when this process runs more than one thread (a
// child of a threaded process may inherit a lock some other thread held).
void makeInChildren(std::size_t count, const Workers& workers, const JobMaker& make,
                    const JobArrived& arrived);

// The same, the results gathered in order.
std::vector<JobResult> makeInChildren(std::size_t count, int workers, const JobMaker& make);

// The cores this process may run on.
int usableCores();

} // namespace quelvara
