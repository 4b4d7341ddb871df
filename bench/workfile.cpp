// Saving and reading the largest table, every text full, against the floors of the same bytes.
// The save's floor does by hand what a save that survives a kill and a power cut must: an
// unnamed file written and synced, linked, renamed over the target, the folder synced; beside
// it, one write and one sync in place. The load's floor is one read and copying the records out.
// Wall time, in a private temporary folder on the disk the work files live on (made beside the
// per-user data folder, not on a memory file system); `workfile <folder>` makes it in another.

#include "document/workfile.h"

#include "benchsetup.h"
#include "collectingreporter.h"
#include "document/cellrecord.h"
#include "document/timetable.h"
#include "document/workfileio.h"
#include "files/filesystem.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using namespace quelvara;
namespace fs = std::filesystem;

namespace {

constexpr int Repetitions = 15;
constexpr std::size_t Records = std::size_t(MaxColumns) * MaxRows;

fs::path benchFolder;

const Timetable& fullTable() {
    static const Timetable table = [] {
        Timetable t;
        t.createTimetable(MaxColumns, MaxRows, Black, 1);
        for (const Cell& cell : t.cells()) {
            Cell& c = t.cellAt(cell.column, cell.row);
            c.text = std::string(CellTextMax, static_cast<char>('a' + cell.column % 26));
        }
        return t;
    }();
    return table;
}

std::string pathOf(const char* name) {
    return (benchFolder / name).string();
}

void BM_Save(benchmark::State& state) {
    const std::string path = pathOf("semana.log");
    for (auto _ : state) {
        if (!saveWorkFile(systemFileSystem(), path, fullTable()).ok())
            state.SkipWithError("save failed");
    }
}

void BM_SaveFloor(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = encodeWorkFile(fullTable());
    const std::string path = pathOf("floor.log");
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const bool ok = fd >= 0 &&
                        ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()) &&
                        ::fsync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
        if (!ok)
            state.SkipWithError("floor write failed");
    }
}

// The same guarantees as a save, with nothing else: no checks of the target, no mode, no
// cleaning of the folder.
bool safeWrite(const std::string& folder, const std::vector<std::uint8_t>& bytes) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int fd = dir >= 0 ? ::openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644) : -1;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const bool ok = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()) &&
                    ::fsync(fd) == 0 &&
                    ::linkat(AT_FDCWD, self.c_str(), dir, ".floor-tmp", AT_SYMLINK_FOLLOW) == 0 &&
                    ::renameat(dir, ".floor-tmp", dir, "floor.log") == 0 && ::fsync(dir) == 0;
    if (fd >= 0)
        ::close(fd);
    if (dir >= 0)
        ::close(dir);
    return ok;
}

void BM_SaveSafeFloor(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = encodeWorkFile(fullTable());
    const std::string folder = benchFolder.string();
    for (auto _ : state) {
        if (!safeWrite(folder, bytes))
            state.SkipWithError("floor save failed");
    }
}

void BM_Load(benchmark::State& state) {
    const std::string path = pathOf("semana.log");
    if (!saveWorkFile(systemFileSystem(), path, fullTable()).ok())
        state.SkipWithError("save failed");
    Timetable table;
    for (auto _ : state) {
        if (loadWorkFile(systemFileSystem(), path, table) != WorkFileRead::Read)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(table.cells().data());
    }
}

void BM_LoadFloor(benchmark::State& state) {
    const std::string path = pathOf("semana.log");
    if (!saveWorkFile(systemFileSystem(), path, fullTable()).ok())
        state.SkipWithError("save failed");
    std::vector<std::uint8_t> buffer(Records * CellRecordSize);
    std::vector<CellRecord> records(Records);
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        const bool ok =
            fd >= 0 && ::read(fd, buffer.data(), buffer.size()) == ssize_t(buffer.size());
        if (fd >= 0)
            ::close(fd);
        if (!ok)
            state.SkipWithError("floor read failed");
        for (std::size_t k = 0; k < Records; ++k)
            std::memcpy(records[k].data(), buffer.data() + k * CellRecordSize, CellRecordSize);
        benchmark::DoNotOptimize(records.data());
        benchmark::ClobberMemory();
    }
}

// Where the editor keeps its work files: $XDG_DATA_HOME, else ~/.local/share.
fs::path dataHome() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return xdg;
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : ".") / ".local" / "share";
}

double ratio(double ours, double floor) {
    return ours / floor;
}

// A folder of this run's own in `parent`: two runs at once each save their own files.
fs::path privateFolder(const fs::path& parent) {
    std::error_code ec;
    fs::create_directories(parent, ec);
    std::string pattern = (parent / "Quelvara-workfile-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return {};
    return pattern;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const fs::path parent = argc > 1 ? fs::path(argv[1]) : dataHome();
    benchFolder = privateFolder(parent);
    if (benchFolder.empty()) {
        std::fprintf(stderr, "workfile: cannot make a folder in %s: %s\n", parent.c_str(),
                     std::strerror(errno));
        return 1;
    }
    std::printf("folder: %s\n", benchFolder.c_str());

    using Function = void (*)(benchmark::State&);
    const std::pair<const char*, Function> benchmarks[] = {{"save", BM_Save},
                                                           {"save floor", BM_SaveSafeFloor},
                                                           {"save in-place floor", BM_SaveFloor},
                                                           {"load", BM_Load},
                                                           {"load floor", BM_LoadFloor}};
    for (auto [name, function] : benchmarks) {
        benchmark::RegisterBenchmark(name, function)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime()
            ->Repetitions(Repetitions);
    }
    CollectingReporter reporter(true);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(benchFolder, ec);

    benchsetup::printCores();
    const double save = reporter.median("save");
    const double saveFloor = reporter.median("save floor");
    const double load = reporter.median("load");
    const double loadFloor = reporter.median("load floor");
    const double inPlaceFloor = reporter.median("save in-place floor");
    // A run that failed has no time: no ratio is made of it.
    if (save <= 0 || saveFloor <= 0 || load <= 0 || loadFloor <= 0 || inPlaceFloor <= 0) {
        std::fprintf(stderr, "workfile: a benchmark failed or was not run; no ratios\n");
        return 1;
    }
    std::printf("save median: %.1f us, floor: %.1f us; save ratio: %.3f\n", save, saveFloor,
                ratio(save, saveFloor));
    std::printf("save in-place floor: %.1f us; save in-place ratio: %.3f\n", inPlaceFloor,
                ratio(save, inPlaceFloor));
    std::printf("load median: %.1f us, floor: %.1f us; load ratio: %.3f\n", load, loadFloor,
                ratio(load, loadFloor));
    std::printf("workfile ratio: %.3f\n", std::max(ratio(save, saveFloor), ratio(load, loadFloor)));
    return 0;
}
