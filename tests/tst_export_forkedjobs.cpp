#include "export/forkedjobs.h"

#include <QtTest>
#include <csignal>
#include <cstring>
#include <future>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace quelvara;
using std::chrono::milliseconds;

namespace {

enum class Trouble { None, Kill, Stop, Fail };

constexpr std::size_t Jobs = 9;
constexpr int WorkerCount = 3; // shares 0-2, 3-5, 6-8
constexpr milliseconds ShortSilence{400};

// Reads what `fd` brings until its end or `seconds` without a byte.
QByteArray readUntilEnd(int fd, int seconds) {
    QByteArray bytes;
    for (;;) {
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, seconds * 1000) <= 0)
            return bytes + "(timeout)";
        char chunk[4096];
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got <= 0)
            return bytes;
        bytes.append(chunk, got);
    }
}

// Runs `body` in a child of the test, which (like the exporter) runs a single thread: the
// test library's watchdog is a second one here. Gives back what it wrote to the pipe.
QByteArray inChild(const std::function<QByteArray()>& body) {
    int ends[2];
    if (::pipe(ends) != 0)
        return "(no pipe)";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        const QByteArray said = body();
        ::_exit(::write(ends[1], said.constData(), std::size_t(said.size())) == said.size() ? 0
                                                                                            : 1);
    }
    ::close(ends[1]);
    const QByteArray said = readUntilEnd(ends[0], 30);
    ::close(ends[0]);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return said;
}

// One line per result that arrived, in job order: "4 0 job 4 here" (job, outcome, bytes, where
// it was made).
QByteArray batch(Trouble trouble, std::size_t at) {
    const pid_t batchProcess = ::getpid();
    const auto make = [&](std::size_t job) {
        const bool worker = ::getpid() != batchProcess;
        if (job == at && worker && trouble == Trouble::Kill)
            ::raise(SIGKILL);
        if (job == at && worker && trouble == Trouble::Stop)
            ::raise(SIGSTOP);
        JobResult result;
        result.outcome = job == at && trouble == Trouble::Fail ? 4 : 0;
        result.bytes = "job " + QByteArray::number(qulonglong(job));
        result.message = worker ? "worker" : "here";
        return result;
    };
    std::vector<QByteArray> lines(Jobs);
    makeInChildren(
        Jobs, Workers{WorkerCount, ShortSilence}, make, [&](std::size_t job, JobResult&& result) {
            lines[job] += QByteArray::number(job) + ' ' + QByteArray::number(result.outcome) + ' ' +
                          result.bytes + ' ' + result.message.toUtf8() + '\n';
        });
    QByteArray all;
    for (const QByteArray& line : lines)
        all += line.isEmpty() ? QByteArray("-\n") : line;
    return all;
}

// What arrives when each job's line says `where`, except `here` made by the batch's process.
QByteArray expected(const QList<int>& here, const QList<int>& missing = {}, int failed = -1) {
    QByteArray all;
    for (int job = 0; job < int(Jobs); ++job) {
        if (missing.contains(job)) {
            all += "-\n";
            continue;
        }
        all += QByteArray::number(job) + (job == failed ? " 4 job " : " 0 job ") +
               QByteArray::number(job) + (here.contains(job) ? " here\n" : " worker\n");
    }
    return all;
}

} // namespace

class ForkedJobsTest : public QObject {
    Q_OBJECT

private slots:
    // Whatever happens to a worker, every job's result arrives once and is the same.
    void workerTroubleChangesNoResult_data() {
        QTest::addColumn<int>("trouble");
        QTest::addColumn<int>("at");
        QTest::addColumn<QByteArray>("results");
        QTest::newRow("none") << int(Trouble::None) << -1 << expected({});
        QTest::newRow("killed mid-share") << int(Trouble::Kill) << 4 << expected({4, 5});
        QTest::newRow("killed at its first job") << int(Trouble::Kill) << 6 << expected({6, 7, 8});
        QTest::newRow("stopped mid-share") << int(Trouble::Stop) << 4 << expected({4, 5});
        QTest::newRow("stopped at its last job") << int(Trouble::Stop) << 8 << expected({8});
        // A failure ends its share's work, and only that share's.
        QTest::newRow("a job fails") << int(Trouble::Fail) << 4 << expected({}, {5}, 4);
    }

    void workerTroubleChangesNoResult() {
        QFETCH(int, trouble);
        QFETCH(int, at);
        QFETCH(QByteArray, results);
        QCOMPARE(inChild([&] { return batch(Trouble(trouble), std::size_t(at)); }), results);
    }

    // A child of a process with other threads could inherit a lock one of them held.
    void threadedProcessMakesEverythingItself() {
        const QByteArray results = inChild([] {
            std::promise<void> go;
            std::thread other([ready = go.get_future()]() mutable { ready.wait(); });
            QByteArray said = batch(Trouble::None, Jobs);
            go.set_value();
            other.join();
            return said;
        });
        QCOMPARE(results, expected({0, 1, 2, 3, 4, 5, 6, 7, 8}));
    }

    // A killed exporter takes its workers along, even ones that are busy.
    void workersDieWithTheirParent() {
        QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        int ends[2];
        QCOMPARE(::pipe(ends), 0);
        const pid_t parent = ::fork();
        if (parent == 0) {
            ::close(ends[0]);
            const pid_t self = ::getpid();
            makeInChildren(
                2, Workers{2},
                [&](std::size_t) {
                    const pid_t worker = ::getpid();
                    if (worker != self && ::write(ends[1], &worker, sizeof worker) > 0)
                        ::pause();
                    return JobResult{0, {}, {}};
                },
                [](std::size_t, JobResult&&) {});
            ::_exit(0);
        }
        ::close(ends[1]);
        std::vector<pid_t> workers(2);
        const QByteArray got = readUntilEnd(ends[0], 1).left(int(2 * sizeof(pid_t)));
        ::close(ends[0]);
        QCOMPARE(got.size(), qsizetype(2 * sizeof(pid_t)));
        std::memcpy(workers.data(), got.constData(), std::size_t(got.size()));
        ::kill(parent, SIGKILL);
        ::waitpid(parent, nullptr, 0);
        int outlived = 0;
        for (const pid_t worker : workers) {
            pid_t gone = 0;
            for (int tries = 0; tries < 100 && gone == 0; ++tries) {
                gone = ::waitpid(worker, nullptr, WNOHANG);
                if (gone == 0)
                    QTest::qWait(50);
            }
            if (gone == 0) {
                ++outlived;
                ::kill(worker, SIGKILL);
                ::waitpid(worker, nullptr, 0);
            }
        }
        QCOMPARE(outlived, 0);
    }
};

QTEST_GUILESS_MAIN(ForkedJobsTest)
#include "tst_export_forkedjobs.moc"
