// One drag step of the help viewer (the caption, a clear of the page image, the strip drawn into
// it and the page area repainted from it) against the floor of the same three image operations
// on plain QImages.

#include "collectingreporter.h"
#include "helpview/helpids.h"
#include "helpview/helpwindow.h"
#include "helpview/pagearea.h"

#include <QApplication>
#include <QMouseEvent>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>

using namespace quelvara;

namespace {

constexpr int Repetitions = 9;

void sendMouse(QWidget& area, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, area.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&area, &event);
}

void BM_DragStep(benchmark::State& state) {
    HelpWindow window;
    window.show();
    QApplication::processEvents();
    PageArea& area = window.pageArea();
    sendMouse(area, QEvent::MouseButtonPress, QPoint(100, 300), Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        // Up and down in turns, so the view keeps showing pages.
        const int y = 300 + ((step++ & 1) != 0 ? 40 : -40);
        sendMouse(area, QEvent::MouseMove, QPoint(100, y), Qt::NoButton, Qt::LeftButton);
        area.repaint();
        benchmark::DoNotOptimize(window.pageImage().constBits());
    }
    sendMouse(area, QEvent::MouseButtonRelease, QPoint(100, 300), Qt::LeftButton, Qt::NoButton);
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
        const int top = 1000 + ((step++ & 1) != 0 ? 40 : -40);
        auto* pixels = reinterpret_cast<quint32*>(view.bits());
        std::fill_n(pixels, viewBytes / 4, 0xFFFFFFFFU);
        std::memcpy(pixels, strip.constScanLine(top), viewBytes);
        for (int y = 0; y < PageAreaHeight; ++y) {
            std::memcpy(area.scanLine(y), view.constScanLine(y), rowBytes);
        }
        benchmark::DoNotOptimize(area.constBits());
    }
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);

    benchmark::RegisterBenchmark("dragstep", BM_DragStep)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(Repetitions);
    benchmark::RegisterBenchmark("floor", BM_ImageFloor)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(Repetitions);
    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double ours = reporter.median("dragstep");
    const double floor = reporter.median("floor");
    std::printf("drag step median: %.1f us, floor median: %.1f us (CPU time)\n", ours, floor);
    std::printf("helpview ratio: %.3f\n", floor > 0 ? ours / floor : 0.0);
    return 0;
}
