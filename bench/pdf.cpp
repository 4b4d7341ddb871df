// One PDF of 30 full tables of 53 x 21 cells, made as the exporter makes it, against a floor: 30
// renders of the same tables into the 1x table bitmap. Both stay in memory.

#include "collectingreporter.h"
#include "document/cell.h"
#include "document/timetable.h"
#include "document/windows1252.h"
#include "draw/drawsurface.h"
#include "draw/fontsetup.h"
#include "draw/tablerenderer.h"
#include "export/pdfbook.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <vector>

using namespace quelvara;

namespace {

constexpr int Repetitions = 5;
constexpr int Tables = 30;

const char16_t* const Words[] = {
    u"lunes", u"martes",   u"matemáticas", u"lengua",   u"recreo", u"de",      u"la",
    u"clase", u"y",        u"historia",    u"inglés",   u"patio",  u"comedor", u"música",
    u"el",    u"gimnasia", u"tutoría",     u"biología", u"sala",   u"física",
};

// 273 characters of ordinary words, different for every cell and table.
std::string cellText(int index) {
    std::u16string text;
    for (std::size_t w = std::size_t(index) * 3; text.size() < CellTextMax; ++w) {
        if (!text.empty())
            text += u' ';
        text += Words[w % std::size(Words)];
    }
    text.resize(CellTextMax);
    return encodeWindows1252(text);
}

const std::vector<Timetable>& fullTables() {
    static const std::vector<Timetable> tables = [] {
        std::vector<Timetable> all(Tables);
        for (int t = 0; t < Tables; ++t) {
            all[t].createTimetable(MaxColumns, MaxRows, Black, 1);
            int index = t * 7;
            for (const Cell& stored : std::vector<Cell>(all[t].cells())) {
                Cell& cell = all[t].cellAt(stored.column, stored.row);
                cell.text = cellText(index);
                cell.alignment = static_cast<std::int16_t>(AlignLeft + index++ % 4);
            }
        }
        return all;
    }();
    return tables;
}

// What the exporter does for each work file once read.
void BM_Pdf(benchmark::State& state) {
    DrawSurface surface;
    TableRenderer renderer(surface);
    renderer.newTableBitmap();
    for (auto _ : state) {
        PdfBook book;
        for (const Timetable& table : fullTables())
            book.addPage(renderer, table);
        benchmark::DoNotOptimize(book.finish().constData());
    }
}

void BM_RenderFloor(benchmark::State& state) {
    DrawSurface surface;
    TableRenderer renderer(surface);
    renderer.newTableBitmap();
    for (auto _ : state) {
        for (const Timetable& table : fullTables()) {
            renderer.clearTableBitmap();
            renderer.renderTable(table);
            benchmark::DoNotOptimize(renderer.tableBitmap().constBits());
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    installFontSubstitutions();
    fullTables();

    benchmark::RegisterBenchmark("pdf", BM_Pdf)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(Repetitions);
    benchmark::RegisterBenchmark("floor", BM_RenderFloor)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(Repetitions);
    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double ours = reporter.median("pdf");
    const double floor = reporter.median("floor");
    std::printf("pdf median: %.1f ms, floor median: %.1f ms (CPU time, %d tables)\n", ours, floor,
                Tables);
    std::printf("pdf ratio: %.3f\n", floor > 0 ? ours / floor : 0.0);
    return 0;
}
