// A workbook of 30 full tables of 53 x 21 cells, each cell with 273 characters and its own
// look, written as quelvara-export writes it, against a floor: libxlsxwriter writing the same
// texts into the same sheets with no formats, no widths and no heights. Both go to memory.
// Then that workbook read back into tables, against a floor: liborcus alone loading the same
// bytes into its own document model, with sheets as large as the reader's.

#include "benchsetup.h"
#include "collectingreporter.h"
#include "document/cell.h"
#include "document/timetable.h"
#include "document/windows1252.h"
#include "export/sheetbook.h"
#include "export/workbookreader.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>
#include <xlsxwriter.h>

using namespace quelvara;

namespace {

constexpr int Repetitions = 5;
constexpr int Tables = 30;

// Headings bold on their own colour, every column its own background, all four alignments.
const std::vector<Timetable>& fullTables() {
    static const std::vector<Timetable> tables = [] {
        std::vector<Timetable> all(Tables);
        for (int t = 0; t < Tables; ++t) {
            all[t].createTimetable(MaxColumns, MaxRows, Black, 1 + t % 3);
            int index = t * 7;
            for (const Cell& stored : std::vector<Cell>(all[t].cells())) {
                Cell& cell = all[t].cellAt(stored.column, stored.row);
                cell.text = benchsetup::cellText(index);
                cell.alignment = static_cast<std::int16_t>(AlignLeft + index++ % 4);
                cell.format.backColor = rgb(200 + stored.column % 6 * 10, 230, 255);
                cell.format.bold = stored.row == 0;
            }
        }
        return all;
    }();
    return tables;
}

void BM_Sheets(benchmark::State& state) {
    for (auto _ : state) {
        SheetBook book;
        for (const Timetable& table : fullTables())
            book.addTable(table, QStringLiteral("Clase"));
        const QByteArray bytes = book.finish();
        if (bytes.isEmpty())
            state.SkipWithError("no workbook");
        benchmark::DoNotOptimize(bytes.constData());
    }
}

// The same texts, already in UTF-8, into the same sheets.
void BM_PlainFloor(benchmark::State& state) {
    std::vector<std::vector<std::string>> texts;
    for (const Timetable& table : fullTables()) {
        texts.emplace_back();
        for (const Cell& cell : table.cells())
            texts.back().push_back(
                QString::fromStdU16String(decodeWindows1252(cell.text)).toUtf8().toStdString());
    }
    for (auto _ : state) {
        const int file = ::memfd_create("floor-xlsx", MFD_CLOEXEC);
        const std::string path = "/proc/self/fd/" + std::to_string(file);
        lxw_workbook* book = workbook_new(path.c_str());
        for (int t = 0; t < Tables; ++t) {
            const std::string name = "Clase " + std::to_string(t + 1);
            lxw_worksheet* sheet = workbook_add_worksheet(book, name.c_str());
            for (const Cell& cell : fullTables()[std::size_t(t)].cells())
                worksheet_write_string(
                    sheet, lxw_row_t(cell.row), lxw_col_t(cell.column),
                    texts[std::size_t(t)][std::size_t(cell.row * MaxColumns + cell.column)].c_str(),
                    nullptr);
        }
        if (workbook_close(book) != LXW_NO_ERROR)
            state.SkipWithError("no workbook");
        // Read back as the writer reads its workbook, so both end with the bytes in memory.
        std::vector<char> bytes(std::size_t(::lseek(file, 0, SEEK_END)));
        if (::pread(file, bytes.data(), bytes.size(), 0) != ssize_t(bytes.size()))
            state.SkipWithError("short read");
        ::close(file);
        benchmark::DoNotOptimize(bytes.data());
    }
}

const std::string& fullWorkbook() {
    static const std::string bytes = [] {
        SheetBook book;
        for (const Timetable& table : fullTables())
            book.addTable(table, QStringLiteral("Clase"));
        return book.finish().toStdString();
    }();
    return bytes;
}

void BM_Read(benchmark::State& state) {
    for (auto _ : state) {
        const SheetTables read = WorkbookReader::read(fullWorkbook(), WorkbookReader::Xlsx);
        if (read.tables.size() != std::size_t(Tables))
            state.SkipWithError("the workbook did not read whole");
        benchmark::DoNotOptimize(read.tables.data());
    }
}

void BM_OrcusFloor(benchmark::State& state) {
    for (auto _ : state) {
        orcus::spreadsheet::document book(orcus::spreadsheet::range_size_t{1048576, 16384});
        orcus::spreadsheet::import_factory factory(book);
        orcus::orcus_xlsx filter(&factory);
        filter.read_stream(fullWorkbook());
        if (book.get_sheet_count() != std::size_t(Tables))
            state.SkipWithError("orcus did not read every sheet");
        benchmark::DoNotOptimize(&book);
    }
}

} // namespace

int main(int argc, char** argv) {
    fullTables();
    fullWorkbook();
    benchmark::RegisterBenchmark("sheets", BM_Sheets)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(Repetitions);
    benchmark::RegisterBenchmark("floor", BM_PlainFloor)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(Repetitions);
    benchmark::RegisterBenchmark("read", BM_Read)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(Repetitions);
    benchmark::RegisterBenchmark("orcus", BM_OrcusFloor)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(Repetitions);
    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    benchsetup::printCores();
    const double ours = reporter.median("sheets");
    const double floor = reporter.median("floor");
    std::printf("xlsx median: %.1f ms, floor median: %.1f ms (CPU time, %d tables)\n", ours, floor,
                Tables);
    std::printf("xlsx ratio: %.3f\n", floor > 0 ? ours / floor : 0.0);
    const double read = reporter.median("read");
    const double orcus = reporter.median("orcus");
    std::printf("import median: %.1f ms, orcus median: %.1f ms (CPU time, %d sheets)\n", read,
                orcus, Tables);
    std::printf("import ratio: %.3f\n", orcus > 0 ? read / orcus : 0.0);
    return 0;
}
