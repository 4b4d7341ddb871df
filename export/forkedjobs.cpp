/*
 * Splits the jobs into contiguous shares and, when there is more than one, forks a child for each
 * and gathers what they made. runChild packs its results into a pipe and exits, and collect
 * unpacks them in the parent; a share whose child could not start or was lost is made in the
 * parent by the same makeShare. The children are all started before the first is read, so they
 * work side by side. `make` must bear being run again for a job that a lost child had already
 * made.
 */
#include "export/forkedjobs.h"

#include <QDataStream>
#include <QIODevice>
#include <algorithm>
#include <cerrno>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quelvara {

namespace {

// Covers the jobs from first up to but not including end. pipe is the write end in the child and
// the read end in the parent; child stays -1 when none was started.
struct Share {
    std::size_t first = 0;
    std::size_t end = 0;
    pid_t child = -1;
    int pipe = -1;
};

// Makes the share's jobs in order until one fails.
std::vector<JobResult> makeShare(const Share& share,
                                 const std::function<JobResult(std::size_t)>& make) {
    std::vector<JobResult> results;
    for (std::size_t job = share.first; job < share.end; ++job) {
        results.push_back(make(job));
        if (results.back().outcome != 0)
            break;
    }
    return results;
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

QByteArray readAll(int fd) {
    QByteArray bytes;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return bytes;
        bytes.append(chunk, got);
    }
}

[[noreturn]] void runChild(const Share& share, const std::function<JobResult(std::size_t)>& make) {
    QByteArray packed;
    QDataStream out(&packed, QIODevice::WriteOnly);
    for (const JobResult& result : makeShare(share, make))
        out << qint32(result.outcome) << result.message << result.bytes;
    // No destructors, no exit handlers: they belong to the parent.
    ::_exit(writeAll(share.pipe, packed) ? 0 : 1);
}

// The parent closes its write end before the next fork: a later child that inherited it would keep
// readAll from seeing end of file.
bool startChild(Share& share, const std::function<JobResult(std::size_t)>& make) {
    int ends[2];
    if (::pipe(ends) != 0)
        return false;
    share.child = ::fork();
    if (share.child == 0) {
        ::close(ends[0]);
        share.pipe = ends[1];
        runChild(share, make);
    }
    ::close(ends[1]);
    if (share.child < 0) {
        ::close(ends[0]);
        return false;
    }
    share.pipe = ends[0];
    return true;
}

// The child's results, or none when it died: then the share is made again here.
std::vector<JobResult> collect(const Share& share) {
    // Read before waiting: a child with more output than the pipe holds blocks in write until it
    // is read, and would never exit.
    const QByteArray packed = readAll(share.pipe);
    ::close(share.pipe);
    int status = 0;
    while (::waitpid(share.child, &status, 0) < 0 && errno == EINTR) {
    }
    std::vector<JobResult> results;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return results;
    QDataStream in(packed);
    while (!in.atEnd() && in.status() == QDataStream::Ok) {
        JobResult result;
        qint32 outcome = 0;
        in >> outcome >> result.message >> result.bytes;
        result.outcome = outcome;
        results.push_back(std::move(result));
    }
    // A result cut short makes the whole share count as lost, so no partial bytes are passed on.
    if (in.status() != QDataStream::Ok)
        results.clear();
    return results;
}

} // namespace

int usableCores() {
    cpu_set_t set;
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return 1;
}

std::vector<JobResult> makeInChildren(std::size_t count, int workers,
                                      const std::function<JobResult(std::size_t)>& make) {
    const std::size_t shares = std::clamp<std::size_t>(std::size_t(std::max(workers, 1)), 1,
                                                       std::max<std::size_t>(count, 1));
    std::vector<Share> plan(shares);
    // Five jobs in two shares give 0 to 2 and 2 to 5, ends excluded; each share ends where the
    // next begins, so no job is skipped or doubled.
    for (std::size_t i = 0; i < shares; ++i)
        plan[i] = {count * i / shares, count * (i + 1) / shares};
    if (shares > 1)
        for (Share& share : plan)
            startChild(share, make);
    // Entries start with outcome -1 and keep it where a share stopped early: if job 3 fails in the
    // share 2 to 5, entries 2 and 3 are filled and 4 stays -1.
    std::vector<JobResult> results(count);
    for (const Share& share : plan) {
        std::vector<JobResult> made;
        if (share.child > 0)
            made = collect(share);
        // makeShare gives at least one result for a share with jobs, so an empty list here means
        // no child ran or its results were lost.
        if (made.empty() && share.first < share.end)
            made = makeShare(share, make);
        std::move(made.begin(), made.end(), results.begin() + std::ptrdiff_t(share.first));
    }
    return results;
}

} // namespace quelvara
