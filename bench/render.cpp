// A full redraw of the largest table, every cell full, against a floor: Qt drawing the same
// texts word-wrapped into the same rectangles. Then the same table painted at 2x from what the
// redraw recorded, against the 1x redraw.

#include "benchsetup.h"
#include "collectingreporter.h"
#include "document/cell.h"
#include "document/timetable.h"
#include "document/windows1252.h"
#include "draw/drawsurface.h"
#include "draw/fontcache.h"
#include "draw/tablerenderer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace quelvara;

namespace {

constexpr int Repetitions = 15;

const char16_t* const Words[] = {
    u"lunes",  u"martes", u"matemáticas", u"lengua",  u"recreo", u"de",       u"la",
    u"clase",  u"y",      u"historia",    u"inglés",  u"patio",  u"comedor",  u"a",
    u"música", u"el",     u"gimnasia",    u"tutoría", u"con",    u"biología", u"sala",
    u"dibujo", u"en",     u"laboratorio", u"física",  u"turno",  u"tarde",    u"mañana",
};
constexpr std::size_t WordCount = std::size(Words);

// 273 characters of ordinary words, different for every cell.
std::string cellText(int index) {
    // Built in UTF-16, where each of these letters is one unit, so the length test counts
    // characters; the encoding comes last.
    std::u16string text;
    // Each index starts five words further on and wraps round the list: index 6 starts at word 30
    // % 28 = 2, "matemáticas".
    for (std::size_t w = std::size_t(index) * 5; text.size() < CellTextMax; ++w) {
        if (!text.empty())
            text += u' ';
        text += Words[w % WordCount];
    }
    text.resize(CellTextMax);
    return encodeWindows1252(text);
}

// Filled on the first call and then shared by the three benchmarks, each of which asks for it
// before its timed loop, so filling it is not measured.
Timetable& fullTable() {
    static Timetable table = [] {
        Timetable t;
        t.createTimetable(MaxColumns, MaxRows, Black, 1);
        int index = 0;
        for (int r = 0; r < MaxRows; ++r) {
            for (int c = 0; c < MaxColumns; ++c, ++index) {
                Cell& cell = t.cellAt(c, r);
                cell.text = cellText(index);
                // The alignments take turns from cell to cell, so a redraw goes through all four
                // in nearly equal shares. This counts on the four constants following one another
                // from AlignLeft.
                cell.alignment = static_cast<std::int16_t>(AlignLeft + index % 4);
            }
        }
        return t;
    }();
    return table;
}

void BM_RenderTable(benchmark::State& state) {
    DrawSurface surface;
    TableRenderer renderer(surface);
    renderer.newTableBitmap();
    const Timetable& table = fullTable();
    for (auto _ : state) {
        // Clearing is part of the timed redraw, just as the floor fills its image white in every
        // iteration.
        renderer.clearTableBitmap();
        renderer.renderTable(table);
        benchmark::DoNotOptimize(renderer.tableBitmap().constBits());
    }
}

// The same table painted again at twice the pixels, as a HiDPI screen shows it.
void BM_RenderTwice(benchmark::State& state) {
    DrawSurface surface;
    TableRenderer renderer(surface);
    renderer.newTableBitmap();
    renderer.clearTableBitmap();
    // This one redraw at 1x is not timed, but it has to come before the loop: paintBitmapContent
    // paints from what it leaves in the renderer.
    renderer.renderTable(fullTable());
    const QRect source(0, 0, TableBitmapWidth, TableBitmapHeight);
    // Twice the size each way, so four times the pixels. The factor must agree with the 2 passed
    // to paintBitmapContent, or the table would not fill the image exactly.
    QImage image(source.size() * 2, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        renderer.paintBitmapContent(painter, source, 2);
        // Ends the painting before the pixels are read, so that all of the drawing falls inside
        // the iteration.
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

// Turns a cell's alignment into Qt's horizontal flag; AlignLeft and any other value fall to the
// default. No vertical flag is given, so Qt starts the text at the top of the rectangle.
int qtAlignment(int alignment) {
    switch (alignment) {
    case AlignRight:
        return Qt::AlignRight;
    case AlignCenter:
        return Qt::AlignHCenter;
    case AlignJustified:
        return Qt::AlignJustify;
    default:
        return Qt::AlignLeft;
    }
}

void BM_QtWordWrapFloor(benchmark::State& state) {
    const Timetable& table = fullTable();
    // Rectangle, flags and decoded text are worked out ahead, so the timed loop holds Qt's drawing
    // and no conversion from Windows-1252.
    struct Item {
        QRect rect;
        int flags;
        QString text;
    };
    std::vector<Item> items;
    for (const Cell& cell : table.cells()) {
        items.push_back(
            {QRect(QPoint(cell.left, cell.top), QPoint(cell.right - 1, cell.bottom - 1)),
             Qt::TextWordWrap | qtAlignment(cell.alignment),
             QString::fromStdU16String(decodeWindows1252(cell.text))});
    }
    // The first cell's font serves for every text, so the floor never pays for changing fonts
    // between cells.
    const Cell& first = table.cells().front();
    const QFont font = FontCache::shared()
                           .requestFont(QString::fromStdString(first.format.fontName),
                                        first.format.fontSize, styleMask(first))
                           ->font;
    QImage image(TableBitmapWidth, TableBitmapHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        // The painter is new in each iteration and starts with default settings, so font and pen
        // are set again each time.
        painter.setFont(font);
        painter.setPen(Qt::black);
        for (const Item& item : items)
            painter.drawText(item.rect, item.flags, item.text);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

int main(int argc, char** argv) {
    const auto app = benchsetup::startToolkit(argc, argv);

    benchmark::RegisterBenchmark("render", BM_RenderTable)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(Repetitions);
    // The names given here are the ones the medians are asked for below; a name changed in one
    // place must be changed in the other.
    benchmark::RegisterBenchmark("render 2x", BM_RenderTwice)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(Repetitions);
    benchmark::RegisterBenchmark("floor", BM_QtWordWrapFloor)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(Repetitions);
    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    benchsetup::printCores();
    const double ours = reporter.median("render");
    const double floor = reporter.median("floor");
    std::printf("render median: %.3f ms, floor median: %.3f ms (CPU time)\n", ours, floor);
    // Above 1 means the full redraw takes longer than Qt's plain word wrap: 30 ms against 20 ms
    // prints 1.500.
    std::printf("render ratio: %.3f\n", floor > 0 ? ours / floor : 0.0);
    const double twice = reporter.median("render 2x");
    std::printf("render 2x median: %.3f ms (CPU time)\n", twice);
    // Here the divisor is the 1x redraw, not the floor, so the figure tells what painting at 2x
    // costs beside a fresh redraw at 1x.
    std::printf("render 2x ratio: %.3f\n", ours > 0 ? twice / ours : 0.0);
    return 0;
}
