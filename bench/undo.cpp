// Undo and redo of a "Leer" of the largest table, every cell full, each against the redraw it
// causes: only the redraw should cost. Then the history's memory for 100 such steps.

#include "benchsetup.h"
#include "collectingreporter.h"
#include "document/cell.h"
#include "document/timetable.h"
#include "document/windows1252.h"
#include "document/workfileio.h"
#include "editor/editorcore.h"
#include "editor/filecommands.h"
#include "files/filesystem.h"

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <string>
#include <utility>

using namespace quelvara;

namespace {

constexpr int Repetitions = 15;
constexpr int MemorySteps = 100;

// 273 characters for every cell, different from cell to cell.
std::string cellText(int index) {
    std::u16string text;
    for (int w = index; text.size() < CellTextMax; ++w)
        text += u"clase " + std::u16string(1, char16_t(u'a' + w % 26)) + u" ";
    text.resize(CellTextMax);
    return encodeWindows1252(text);
}

Timetable fullTable() {
    Timetable table;
    table.createTimetable(MaxColumns, MaxRows, Black, 1);
    int index = 0;
    for (const Cell& cell : table.cells())
        table.cellAt(cell.column, cell.row).text = cellText(index++);
    return table;
}

// A core on a drawing area the size of the window's, in a folder holding "grande.log".
struct Editor {
    QTemporaryDir folder;
    QImage area{982, 534, QImage::Format_RGB32};
    std::unique_ptr<EditorCore> core;
    std::unique_ptr<FileCommands> files;

    Editor() {
        const std::string path = QFile::encodeName(folder.filePath("grande.log")).toStdString();
        if (!saveWorkFile(systemFileSystem(), path, fullTable()).ok())
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
        core = std::make_unique<EditorCore>(folder.path() + QLatin1Char('/'));
        core->attachDrawingArea(DrawTarget{&area, {}, {}});
        files = std::make_unique<FileCommands>(*core);
        core->setWorkName("grande");
    }
    void read() { files->readWorkFile(); }
};

Editor& editor() {
    static Editor shared;
    return shared;
}

// Two "Leer" of the largest table, so an undo leaves the largest table to draw.
void readTwice(Editor& e) {
    e.read();
    e.read();
}

void BM_Undo(benchmark::State& state) {
    Editor& e = editor();
    readTwice(e);
    for (auto _ : state) {
        e.core->undo();
        state.PauseTiming();
        e.core->redo();
        state.ResumeTiming();
    }
}

void BM_Redo(benchmark::State& state) {
    Editor& e = editor();
    readTwice(e);
    for (auto _ : state) {
        state.PauseTiming();
        e.core->undo();
        state.ResumeTiming();
        e.core->redo();
    }
}

// What either causes: the largest table drawn afresh and shown.
void BM_Redraw(benchmark::State& state) {
    Editor& e = editor();
    readTwice(e);
    TableRenderer& renderer = e.core->tableRenderer();
    for (auto _ : state) {
        renderer.newTableBitmap();
        renderer.clearTableBitmap();
        renderer.renderTable(e.core->timetable());
        e.core->showTable();
        benchmark::DoNotOptimize(e.area.constBits());
    }
}

double megabytes(double bytes) {
    return bytes / (1024.0 * 1024.0);
}

// The heap the history takes for 100 "Leer" of the largest table, and its own count.
void printMemory() {
    Editor e;
    e.read();
    const std::size_t before = mallinfo2().uordblks;
    const std::size_t counted = e.core->history().bytes();
    for (int step = 0; step < MemorySteps; ++step)
        e.read();
    const std::size_t heap = mallinfo2().uordblks - before;
    std::printf("undo memory: %.1f MB for %d steps (its own count: %.1f MB, %zu steps kept)\n",
                megabytes(double(heap)), MemorySteps,
                megabytes(double(e.core->history().bytes() - counted)),
                e.core->history().stepCount());
}

} // namespace

int main(int argc, char** argv) {
    const auto app = benchsetup::startToolkit(argc, argv);

    using Function = void (*)(benchmark::State&);
    const std::pair<const char*, Function> runs[] = {
        {"undo", BM_Undo}, {"redo", BM_Redo}, {"redraw", BM_Redraw}};
    for (const auto& [name, function] : runs)
        benchmark::RegisterBenchmark(name, function)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(Repetitions);
    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    benchsetup::printCores();
    const double redraw = reporter.median("redraw");
    for (const char* name : {"undo", "redo"}) {
        const double ours = reporter.median(name);
        std::printf("%s median: %.3f ms, redraw median: %.3f ms (CPU time)\n", name, ours, redraw);
        std::printf("%s ratio: %.3f\n", name, redraw > 0 ? ours / redraw : 0.0);
    }
    printMemory();
    return 0;
}
