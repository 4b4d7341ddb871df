// Start-up of the editor against a bare Qt Widgets window with the same menu bar: the time from
// launch until the first window is mapped on the X server, and the peak memory once it shows.
// Both run under one private Xvfb started here.

#include "benchsetup.h"
#include "collectingreporter.h"
#include "xvfbsession.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

// The two programs take turns launch by launch, so that a change in the machine's load hits both
// alike. Single launches vary by a third: with 101 of each, the ratio of the medians still
// differed by 3% between runs of the same programs.
constexpr int Launches = 201;

XvfbSession display;
std::vector<double> editorMemory;
std::vector<double> bareMemory;

void measureStartup(benchmark::State& state, const char* program, std::vector<double>& memory) {
    for (auto _ : state) {
        const LaunchResult launched = display.launch(program);
        if (!launched.shown) {
            state.SkipWithError("the program ended before showing a window");
            return;
        }
        state.SetIterationTime(launched.seconds);
        memory.push_back(launched.peakKilobytes);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (!display.start("1280x1024x24")) {
        std::fprintf(stderr, "startup: could not start Xvfb\n");
        return 1;
    }

    for (int launch = 0; launch < Launches; ++launch) {
        benchmark::RegisterBenchmark(
            "editor",
            [](benchmark::State& s) { measureStartup(s, QUELVARA_EDITOR_PATH, editorMemory); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            "bare", [](benchmark::State& s) { measureStartup(s, QUELVARA_BARE_PATH, bareMemory); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter(true);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    display.stop();

    benchsetup::printCores();
    const double editor = reporter.median("editor");
    const double bare = reporter.median("bare");
    const double editorKb = medianOf(editorMemory);
    const double bareKb = medianOf(bareMemory);
    std::printf("start-up median: editor %.1f ms, bare window %.1f ms\n", editor, bare);
    std::printf("peak memory median: editor %.0f kB, bare window %.0f kB, memory ratio: %.3f\n",
                editorKb, bareKb, bareKb > 0 ? editorKb / bareKb : 0.0);
    std::printf("startup ratio: %.3f\n", bare > 0 ? editor / bare : 0.0);
    return 0;
}
