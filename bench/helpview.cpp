// The help viewer against its floors, in two parts.
// A drag step (the caption, the pages near the view kept and the page area repainted from the
// pages in it), with the pages dragged through the whole strip so that every page boundary
// crosses the view, against three plain image operations: a view cleared, filled from a strip and
// copied to the area; the worst page counts.
// Where Xvfb is at hand, start-up under one private Xvfb: helpview against a bare window with
// the same menu bar, at device pixel ratio 1 and 2, in time to the first mapped window and in
// peak memory.

#include "benchsetup.h"
#include "collectingreporter.h"
#include "helpview/helpids.h"
#include "helpview/helpwindow.h"
#include "helpview/pagearea.h"

#include <QApplication>
#include <QMouseEvent>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#ifdef QUELVARA_HELPVIEW_PATH
#include "xvfbsession.h"
#endif

using namespace quelvara;

namespace {

constexpr int Repetitions = 9;
constexpr int PointerStep = 40;
constexpr int PressY = 300;
// From the strip pulled a few steps down to a few steps past its end, and back.
constexpr int Overshoot = 3 * PointerStep;
constexpr int StepsOneWay = (StripHeight + 2 * Overshoot) / PointerStep;
constexpr int StepsPerSweep = 2 * StepsOneWay;
// Where the view's top lies: 0 above page 1, 1 to 10 on a page (or the gap below it), 11 past
// the end.
constexpr int Places = LastPage + 2;

std::array<std::vector<double>, Places> stepTimes; // microseconds of CPU time

double threadMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

int placeOfView(qint64 stripTop) {
    if (stripTop > 0) {
        return 0;
    }
    return static_cast<int>(std::min<qint64>(-stripTop / PageSpacing + 1, Places - 1));
}

void sendMouse(QWidget& area, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, area.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&area, &event);
}

// The pointer's height at step `step` of the sweep: down the strip, then back up.
int sweepY(int step) {
    const int k = step % StepsPerSweep;
    const int along = k < StepsOneWay ? k : StepsPerSweep - k;
    return PressY + Overshoot - along * PointerStep;
}

void BM_DragStep(benchmark::State& state) {
    HelpWindow window;
    window.show();
    QApplication::processEvents();
    PageArea& area = window.pageArea();
    sendMouse(area, QEvent::MouseButtonPress, QPoint(100, PressY), Qt::LeftButton, Qt::LeftButton);
    // The first step after showing pays for first touches: not one of the sweep's.
    sendMouse(area, QEvent::MouseMove, QPoint(100, sweepY(0)), Qt::NoButton, Qt::LeftButton);
    area.repaint();
    int step = 1;
    for (auto _ : state) {
        const double start = threadMicroseconds();
        sendMouse(area, QEvent::MouseMove, QPoint(100, sweepY(step++)), Qt::NoButton,
                  Qt::LeftButton);
        area.repaint();
        stepTimes[placeOfView(window.stripTop())].push_back(threadMicroseconds() - start);
    }
    sendMouse(area, QEvent::MouseButtonRelease, QPoint(100, PressY), Qt::LeftButton, Qt::NoButton);
}

// The floor: the same three steps as plain memory operations, the strip's rows taken in one
// block since the page image has the strip's width.
void BM_ImageFloor(benchmark::State& state) {
    QImage strip(PageWidth, StripHeight, QImage::Format_RGB32);
    strip.fill(Qt::gray);
    QImage view(PageWidth, PageHeight, QImage::Format_RGB32);
    QImage area(PageAreaWidth, PageAreaHeight, QImage::Format_RGB32);
    const auto viewBytes = static_cast<std::size_t>(view.sizeInBytes());
    const auto rowBytes = static_cast<std::size_t>(view.bytesPerLine());
    int step = 0;
    for (auto _ : state) {
        const int top = 1000 + ((step++ & 1) != 0 ? PointerStep : -PointerStep);
        auto* pixels = reinterpret_cast<quint32*>(view.bits());
        std::fill_n(pixels, viewBytes / 4, 0xFFFFFFFFU);
        std::memcpy(pixels, strip.constScanLine(top), viewBytes);
        for (int y = 0; y < PageAreaHeight; ++y) {
            std::memcpy(area.scanLine(y), view.constScanLine(y), rowBytes);
        }
        benchmark::DoNotOptimize(area.constBits());
    }
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 != 0 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void registerDrag() {
    benchmark::RegisterBenchmark("dragstep", BM_DragStep)
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(StepsPerSweep)
        ->Repetitions(Repetitions);
    benchmark::RegisterBenchmark("floor", BM_ImageFloor)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(Repetitions);
}

void reportDrag(const CollectingReporter& reporter) {
    int worst = 0;
    std::vector<double> all;
    for (int place = 0; place < Places; ++place) {
        all.insert(all.end(), stepTimes[place].begin(), stepTimes[place].end());
        if (median(stepTimes[place]) > median(stepTimes[worst])) {
            worst = place;
        }
    }
    const double worstStep = median(stepTimes[worst]);
    const double floor = reporter.median("floor");
    std::printf("drag step median: %.1f us over the strip, worst %.1f us with the view's top %s "
                "%d; floor median: %.1f us (CPU time)\n",
                median(all), worstStep, worst == 0 ? "above page" : "on page", std::max(worst, 1),
                floor);
    std::printf("helpview ratio: %.3f\n", floor > 0 ? worstStep / floor : 0.0);
}

#ifdef QUELVARA_HELPVIEW_PATH

// Rounds alternate the two programs so that a change in the machine's load hits both alike.
constexpr int Rounds = 3;
constexpr int LaunchesPerRound = 7;

struct StartupSide {
    const char* program;
    std::vector<std::string> environment;
    std::vector<double> memory;
};

XvfbSession display;
StartupSide helpview1{QUELVARA_HELPVIEW_PATH, {}, {}};
StartupSide bare1{QUELVARA_BARE_HELP_PATH, {}, {}};
StartupSide helpview2{QUELVARA_HELPVIEW_PATH, {"QT_SCALE_FACTOR=2"}, {}};
StartupSide bare2{QUELVARA_BARE_HELP_PATH, {"QT_SCALE_FACTOR=2"}, {}};

void measureStartup(benchmark::State& state, StartupSide& side) {
    for (auto _ : state) {
        const LaunchResult launched = display.launch(side.program, side.environment);
        if (!launched.shown) {
            state.SkipWithError("the program ended before showing a window");
            return;
        }
        state.SetIterationTime(launched.seconds);
        side.memory.push_back(launched.peakKilobytes);
    }
}

void registerStartup(const char* name, StartupSide& side) {
    benchmark::RegisterBenchmark(name, [&side](benchmark::State& s) { measureStartup(s, side); })
        ->Iterations(1)
        ->Repetitions(LaunchesPerRound)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

bool registerStartups() {
    // Large enough for the window at ratio 2.
    if (!display.start("2560x1440x24")) {
        std::fprintf(stderr, "helpview-bench: could not start Xvfb\n");
        return false;
    }
    for (int round = 0; round < Rounds; ++round) {
        registerStartup("helpview", helpview1);
        registerStartup("bare", bare1);
        registerStartup("helpview-2x", helpview2);
        registerStartup("bare-2x", bare2);
    }
    return true;
}

double megabytesOver(const StartupSide& side, const StartupSide& floor) {
    return (medianOf(side.memory) - medianOf(floor.memory)) * 1024 / 1e6;
}

void reportStartup(const CollectingReporter& reporter) {
    display.stop();
    const double ours = reporter.median("helpview");
    const double bare = reporter.median("bare");
    const double ours2 = reporter.median("helpview-2x");
    const double bareAt2 = reporter.median("bare-2x");
    std::printf("helpview start-up median: %.1f ms, bare window %.1f ms; at ratio 2: %.1f ms, "
                "bare window %.1f ms\n",
                ours, bare, ours2, bareAt2);
    std::printf("peak memory median: helpview %.0f kB, bare window %.0f kB; at ratio 2: %.0f kB, "
                "bare window %.0f kB\n",
                medianOf(helpview1.memory), medianOf(bare1.memory), medianOf(helpview2.memory),
                medianOf(bare2.memory));
    std::printf("helpview startup ratio at ratio 2: %.3f\n", bareAt2 > 0 ? ours2 / bareAt2 : 0.0);
    std::printf("helpview memory over bare: %.1f MB at ratio 1\n", megabytesOver(helpview1, bare1));
    std::printf("helpview memory over bare: %.1f MB at ratio 2\n", megabytesOver(helpview2, bare2));
    std::printf("helpview startup ratio: %.3f\n", bare > 0 ? ours / bare : 0.0);
}

#endif

} // namespace

int main(int argc, char** argv) {
#ifdef QUELVARA_HELPVIEW_PATH
    // Before any thread exists: the server is forked from here.
    const bool startup = registerStartups();
#endif
    const auto app = benchsetup::startToolkit(argc, argv, benchsetup::Toolkit::Widgets);
    registerDrag();
    benchmark::Initialize(&argc, argv);
    CollectingReporter dragReporter;
    benchmark::RunSpecifiedBenchmarks(&dragReporter, "^(dragstep|floor)/");
#ifdef QUELVARA_HELPVIEW_PATH
    CollectingReporter startupReporter(true);
    if (startup) {
        benchmark::RunSpecifiedBenchmarks(&startupReporter, "^(helpview|bare)");
    }
#endif
    benchmark::Shutdown();

    benchsetup::printCores();
    reportDrag(dragReporter);
#ifdef QUELVARA_HELPVIEW_PATH
    if (startup) {
        reportStartup(startupReporter);
    }
#endif
    return 0;
}
