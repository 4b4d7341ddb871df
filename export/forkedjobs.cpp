#include "export/forkedjobs.h"

#include "export/threadcount.h"

#include <QDataStream>
#include <QIODevice>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quelvara {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

struct Share {
    std::size_t first = 0;
    std::size_t end = 0;
    std::size_t next = 0; // the first job whose result has not arrived
    bool failed = false;  // a job of it failed: the rest is not made
    pid_t child = -1;
    int pipe = -1;
    QByteArray pending;    // the start of a result still on its way
    milliseconds quiet{0}; // how long the parent has waited on it in vain

    bool running() const { return pipe >= 0; }
    bool done() const { return failed || next >= end; }
};

// A frame on the pipe: the length of what follows, then the outcome, message and bytes.
QByteArray frame(const JobResult& result) {
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out << qint32(result.outcome) << result.message << result.bytes;
    QByteArray framed;
    QDataStream(&framed, QIODevice::WriteOnly) << quint32(body.size());
    return framed + body;
}

bool writeAll(int fd, const QByteArray& bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written =
            ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

[[noreturn]] void runChild(const Share& share, pid_t parent, const JobMaker& make) {
    // Dies with the parent; checked again for a parent that died before the request.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
        ::_exit(1);
    for (std::size_t job = share.first; job < share.end; ++job) {
        const JobResult result = make(job);
        if (!writeAll(share.pipe, frame(result)))
            ::_exit(1);
        if (result.outcome != 0)
            break;
    }
    // No destructors, no exit handlers: they belong to the parent.
    ::_exit(0);
}

void startChild(Share& share, const JobMaker& make) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return;
    const pid_t parent = ::getpid();
    share.child = ::fork();
    if (share.child == 0) {
        ::close(ends[0]);
        share.pipe = ends[1];
        runChild(share, parent, make);
    }
    ::close(ends[1]);
    if (share.child < 0) {
        ::close(ends[0]);
        return;
    }
    share.pipe = ends[0];
}

void stopChild(Share& share, bool kill) {
    if (kill)
        ::kill(share.child, SIGKILL);
    ::close(share.pipe);
    share.pipe = -1;
    while (::waitpid(share.child, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// Hands on every whole result the pipe has brought; false when what came is no result.
bool handOn(Share& share, const JobArrived& arrived) {
    while (!share.done()) {
        QDataStream in(share.pending);
        quint32 length = 0;
        in >> length;
        if (in.status() != QDataStream::Ok || share.pending.size() - 4 < qsizetype(length))
            return true;
        JobResult result;
        qint32 outcome = 0;
        QDataStream body(QByteArray::fromRawData(share.pending.constData() + 4, length));
        body >> outcome >> result.message >> result.bytes;
        if (body.status() != QDataStream::Ok)
            return false;
        result.outcome = outcome;
        share.pending.remove(0, 4 + qsizetype(length));
        share.failed = outcome != 0;
        arrived(share.next++, std::move(result));
    }
    return share.pending.isEmpty();
}

void readFrom(Share& share, const JobArrived& arrived) {
    char chunk[65536];
    const ssize_t got = ::read(share.pipe, chunk, sizeof chunk);
    if (got < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    share.quiet = milliseconds(0);
    if (got > 0)
        share.pending.append(chunk, got);
    if (got <= 0 || !handOn(share, arrived))
        stopChild(share, true);
}

// One wait on every running worker's pipe; a worker quiet for too long is stopped.
void listen(std::vector<Share>& plan, milliseconds silence, const JobArrived& arrived) {
    std::vector<pollfd> fds;
    std::vector<Share*> owners;
    milliseconds quietest{0};
    for (Share& share : plan)
        if (share.running()) {
            fds.push_back({share.pipe, POLLIN, 0});
            owners.push_back(&share);
            quietest = std::max(quietest, share.quiet);
        }
    const Clock::time_point start = Clock::now();
    const int ready =
        ::poll(fds.data(), fds.size(), int(std::max(silence - quietest, milliseconds(0)).count()));
    const auto waited = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
    for (std::size_t i = 0; i < fds.size(); ++i) {
        Share& share = *owners[i];
        if (ready > 0 && fds[i].revents != 0) {
            readFrom(share, arrived);
        } else if ((share.quiet += waited) >= silence) {
            stopChild(share, true);
        }
    }
}

void finishHere(Share& share, const JobMaker& make, const JobArrived& arrived) {
    while (!share.done()) {
        JobResult result = make(share.next);
        share.failed = result.outcome != 0;
        arrived(share.next++, std::move(result));
    }
}

} // namespace

int usableCores() {
    cpu_set_t set;
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return 1;
}

void makeInChildren(std::size_t count, const Workers& workers, const JobMaker& make,
                    const JobArrived& arrived) {
    const std::size_t shares = std::clamp<std::size_t>(std::size_t(std::max(workers.count, 1)), 1,
                                                       std::max<std::size_t>(count, 1));
    std::vector<Share> plan(shares);
    for (std::size_t i = 0; i < shares; ++i) {
        plan[i].first = plan[i].next = count * i / shares;
        plan[i].end = count * (i + 1) / shares;
    }
    if (shares > 1 && threadCount() == 1)
        for (Share& share : plan)
            startChild(share, make);
    while (std::any_of(plan.begin(), plan.end(), [](const Share& s) { return s.running(); }))
        listen(plan, workers.silence, arrived);
    // Only now, so no worker waits on its pipe while this process works.
    for (Share& share : plan)
        finishHere(share, make, arrived);
}

std::vector<JobResult> makeInChildren(std::size_t count, int workers, const JobMaker& make) {
    std::vector<JobResult> results(count);
    makeInChildren(count, Workers{workers}, make,
                   [&](std::size_t job, JobResult&& result) { results[job] = std::move(result); });
    return results;
}

} // namespace quelvara
