// One PDF of 30 full tables of 53 x 21 cells, made as the exporter makes it, against a floor: 30
// renders of the same tables into the 1x table bitmap. Both stay in memory.
// Then a school's 30 weekly timetables made into 30 PDFs by one run of quelvara-export -d,
// against 30 runs of it, one per PDF, in wall time.

#include "benchsetup.h"
#include "collectingreporter.h"
#include "document/cell.h"
#include "document/timetable.h"
#include "document/workfileio.h"
#include "draw/drawsurface.h"
#include "draw/tablerenderer.h"
#include "export/pdfbook.h"
#include "files/filesystem.h"
#include "tools/sampleweek.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <vector>

using namespace quelvara;

namespace {

constexpr int Repetitions = 5;
constexpr int Tables = 30;

// Built on the first call and kept for the whole run, so both benchmarks draw the same tables.
const std::vector<Timetable>& fullTables() {
    static const std::vector<Timetable> tables = [] {
        std::vector<Timetable> all(Tables);
        for (int t = 0; t < Tables; ++t) {
            all[t].createTimetable(MaxColumns, MaxRows, Black, 1);
            // Table t starts at text 7t, so neighbouring tables do not open with the same cell
            // text.
            int index = t * 7;
            // The loop walks a copy of the cell list while cellAt gives write access to the
            // table's own cells; the copy supplies just the column and row.
            for (const Cell& stored : std::vector<Cell>(all[t].cells())) {
                Cell& cell = all[t].cellAt(stored.column, stored.row);
                cell.text = benchsetup::cellText(index);
                // The text above and the alignment use the same index, which moves on only after
                // both. Index 7 gives AlignLeft + 3, index 8 AlignLeft again, so the four
                // alignments take turns.
                cell.alignment = static_cast<std::int16_t>(AlignLeft + index++ % 4);
            }
        }
        return all;
    }();
    return tables;
}

// What the exporter does for each work file once read.
void BM_Pdf(benchmark::State& state) {
    // The surface, the renderer and its bitmap are made once, outside the timed loop. The surface
    // is declared first so that it is destroyed after the renderer built on it.
    DrawSurface surface;
    TableRenderer renderer(surface);
    renderer.newTableBitmap();
    for (auto _ : state) {
        // A fresh book for each iteration, so that one iteration is one complete PDF of 30 pages,
        // finish() included.
        PdfBook book;
        for (const Timetable& table : fullTables())
            book.addPage(renderer, table);
        benchmark::DoNotOptimize(book.finish().constData());
    }
}

// Renders the tables with the same kind of renderer but makes no PDF, so the gap to BM_Pdf is what
// making the document costs beyond drawing at 1x.
void BM_RenderFloor(benchmark::State& state) {
    DrawSurface surface;
    TableRenderer renderer(surface);
    renderer.newTableBitmap();
    for (auto _ : state) {
        for (const Timetable& table : fullTables()) {
            // One bitmap serves all the tables, so it is wiped before each one; otherwise a table
            // would be drawn over the one before.
            renderer.clearTableBitmap();
            renderer.renderTable(table);
            benchmark::DoNotOptimize(renderer.tableBitmap().constBits());
        }
    }
}

// 30 copies of the sample week, one per class, named as an office would; empty on failure.
QStringList classFiles(const QTemporaryDir& folder) {
    // One week is filled once and saved under the names clase1.log to clase30.log, so every PDF
    // costs the same work. The files last only as long as the caller's temporary folder.
    Timetable week;
    week.createTimetable(SampleColumns, SampleRows, Black, 1);
    fillSampleWeek(week);
    QStringList names;
    for (int i = 0; i < Tables; ++i) {
        const QString name = folder.filePath(QStringLiteral("clase%1.log").arg(i + 1));
        if (!saveWorkFile(systemFileSystem(), QFile::encodeName(name).toStdString(), week).ok())
            return {};
        names << name;
    }
    return names;
}

// True only if the exporter started, ended by itself within 60 seconds and returned 0. If the time
// runs out, the QProcess destructor kills the child, so it cannot run on into the next
// measurement.
bool runExporter(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(QUELVARA_EXPORT_PATH), arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// A single process gets all the names, so its start-up is paid once per iteration.
void BM_Batch(benchmark::State& state, const QStringList& names, const QString& output) {
    for (auto _ : state)
        if (!runExporter(names + QStringList{"-d", output, "--format", "pdf"}))
            state.SkipWithError("quelvara-export -d failed");
}

// One iteration starts a process for each name, one after the other. They all write to the same
// uno.pdf, so only the last PDF remains.
void BM_Runs(benchmark::State& state, const QStringList& names, const QString& output) {
    for (auto _ : state)
        for (const QString& name : names)
            if (!runExporter({name, output + QStringLiteral("/uno.pdf")}))
                state.SkipWithError("quelvara-export failed");
}

} // namespace

int main(int argc, char** argv) {
    const auto app = benchsetup::startToolkit(argc, argv);
    // Called for its effect alone: the tables are built here, before anything is timed.
    fullTables();

    benchmark::RegisterBenchmark("pdf", BM_Pdf)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(Repetitions);
    benchmark::RegisterBenchmark("floor", BM_RenderFloor)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(Repetitions);
    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter, "^(pdf|floor)");

    // Must stay in scope until the second set of benchmarks has run, since its destructor removes
    // the work files and the PDFs.
    QTemporaryDir folder;
    const QStringList names = classFiles(folder);
    QDir(folder.path()).mkdir(QStringLiteral("pdf"));
    const QString output = folder.filePath(QStringLiteral("pdf"));
    // The work happens in child processes, whose CPU time is not counted in this one, so real time
    // is used. With one iteration and 5 repetitions, "batch" launches the exporter 5 times and
    // "runs" 150 times.
    benchmark::RegisterBenchmark("batch", BM_Batch, names, output)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(Repetitions);
    benchmark::RegisterBenchmark("runs", BM_Runs, names, output)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(Repetitions);
    CollectingReporter wallClock(true);
    // "pdf" and "floor" are still registered at this point; the filter keeps them from running a
    // second time.
    benchmark::RunSpecifiedBenchmarks(&wallClock, "^(batch|runs)");
    benchmark::Shutdown();

    benchsetup::printCores();
    const double ours = reporter.median("pdf");
    const double floor = reporter.median("floor");
    std::printf("pdf median: %.1f ms, floor median: %.1f ms (CPU time, %d tables)\n", ours, floor,
                Tables);
    std::printf("pdf ratio: %.3f\n", floor > 0 ? ours / floor : 0.0);
    const double batch = wallClock.median("batch");
    const double runs = wallClock.median("runs");
    std::printf("pdf batch median: %.1f ms, %d runs median: %.1f ms (wall time, %d PDFs)\n", batch,
                Tables, runs, Tables);
    // Below 1 the single run is faster: 600 ms against 3000 ms prints 0.200. A zero divisor prints
    // 0.000.
    std::printf("pdf batch ratio: %.3f\n", runs > 0 ? batch / runs : 0.0);
    return 0;
}
