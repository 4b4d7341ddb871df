// Start-up of the editor against a bare Qt Widgets window with the same menu bar: the time from
// launch until the first window is mapped on the X server, and the peak memory once it shows.
// Both run under one private Xvfb started here.

#include "collectingreporter.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

// Rounds alternate the two programs so that a change in the machine's load hits both alike.
constexpr int Rounds = 3;
constexpr int LaunchesPerRound = 7;

struct Display {
    pid_t server = -1;
    std::string name;
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
};

Display display;
std::string dataFolder;
std::vector<double> editorMemory;
std::vector<double> bareMemory;

// Xvfb tells the display number it picked through -displayfd.
bool startServer() {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return false;
    display.server = ::fork();
    if (display.server == 0) {
        ::close(pipeEnds[0]);
        const std::string fd = std::to_string(pipeEnds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                 "-nolisten", "tcp", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    char buffer[32] = {};
    const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer - 1);
    ::close(pipeEnds[0]);
    if (n <= 0)
        return false;
    display.name = ":" + std::to_string(std::atoi(buffer));
    display.connection = xcb_connect(display.name.c_str(), nullptr);
    if (xcb_connection_has_error(display.connection))
        return false;
    display.root = xcb_setup_roots_iterator(xcb_get_setup(display.connection)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(display.connection, display.root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(display.connection);
    return true;
}

void stopServer() {
    if (display.connection)
        xcb_disconnect(display.connection);
    if (display.server > 0) {
        ::kill(display.server, SIGTERM);
        ::waitpid(display.server, nullptr, 0);
    }
    display = Display{};
}

pid_t launch(const char* program) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("DISPLAY", display.name.c_str(), 1);
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("QT_QPA_PLATFORM");
        ::setenv("XDG_DATA_HOME", dataFolder.c_str(), 1);
        ::execl(program, program, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return child;
}

// Blocks until a top-level window is mapped; false when the program died first.
bool waitForMappedWindow(pid_t child) {
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(display.connection)) {
            const bool mapped =
                (event->response_type & ~0x80) == XCB_MAP_NOTIFY &&
                reinterpret_cast<xcb_map_notify_event_t*>(event)->event == display.root;
            std::free(event);
            if (mapped)
                return true;
        }
        if (::waitpid(child, nullptr, WNOHANG) == child)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

double peakKilobytes(pid_t child) {
    std::ifstream status("/proc/" + std::to_string(child) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6);
    }
    return 0;
}

void measureStartup(benchmark::State& state, const char* program, std::vector<double>& memory) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = launch(program);
        if (!waitForMappedWindow(child)) {
            state.SkipWithError("the program ended before showing a window");
            return;
        }
        const auto shown = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
        // Let the first paint finish before reading the peak.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        memory.push_back(peakKilobytes(child));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
}

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    char folder[] = "/tmp/quelvara-startup-XXXXXX";
    // Another Xvfb taking the same display number at the same moment makes the first try fail.
    bool started = false;
    for (int attempt = 0; attempt < 5 && !started; ++attempt) {
        started = startServer();
        if (!started)
            stopServer();
    }
    if (!::mkdtemp(folder) || !started) {
        std::fprintf(stderr, "startup: could not start Xvfb\n");
        return 1;
    }
    dataFolder = folder;

    for (int round = 0; round < Rounds; ++round) {
        benchmark::RegisterBenchmark(
            "editor",
            [](benchmark::State& s) { measureStartup(s, QUELVARA_EDITOR_PATH, editorMemory); })
            ->Iterations(1)
            ->Repetitions(LaunchesPerRound)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            "bare", [](benchmark::State& s) { measureStartup(s, QUELVARA_BARE_PATH, bareMemory); })
            ->Iterations(1)
            ->Repetitions(LaunchesPerRound)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter(true);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    stopServer();
    std::error_code ignored;
    std::filesystem::remove_all(dataFolder, ignored);

    const double editor = reporter.median("editor");
    const double bare = reporter.median("bare");
    const double editorKb = median(editorMemory);
    const double bareKb = median(bareMemory);
    std::printf("start-up median: editor %.1f ms, bare window %.1f ms\n", editor, bare);
    std::printf("peak memory median: editor %.0f kB, bare window %.0f kB, memory ratio: %.3f\n",
                editorKb, bareKb, bareKb > 0 ? editorKb / bareKb : 0.0);
    std::printf("startup ratio: %.3f\n", bare > 0 ? editor / bare : 0.0);
    return 0;
}
