// The whole way from bytes to an exported picture: whatever a work file holds, decoding it,
// drawing it as "Leer" does and cropping it as the export does stays defined (the sanitizers
// watch every sum of stored rectangles) and gives the picture the last cell's rectangle sizes.

#include "document/cell.h"
#include "document/timetable.h"
#include "document/workfile.h"
#include "draw/croppedexport.h"
#include "draw/drawsurface.h"
#include "draw/fontsetup.h"
#include "draw/tablerenderer.h"
#include "seeds.h"

#include <QGuiApplication>
#include <climits>
#include <cstdlib>
#include <span>

using namespace quelvara;

namespace {

// Far below the export's own limit: two bitmaps of 2048 x 2048 are 32 MiB, well inside
// libFuzzer's memory limit, where one of 16,384 x 16,384 is 1 GiB.
constexpr long long HarnessSide = 2048;

// Made once and never destroyed: the toolkit's globals may be gone when static objects are.
QGuiApplication* application = nullptr;
DrawSurface* surface = nullptr;
TableRenderer* renderer = nullptr;

bool withinHarnessLimits(const Cell& last, long long& width, long long& height) {
    width = static_cast<long long>(last.right) + 2;
    height = static_cast<long long>(last.bottom) + 2;
    return width >= 1 && width <= HarnessSide && height >= 1 && height <= HarnessSide;
}

Timetable sampleTable(int columns, int rows) {
    Timetable table;
    table.createTimetable(columns, rows, rgb(0, 0, 128), 3);
    for (const Cell& cell : table.cells()) {
        Cell& c = table.cellAt(cell.column, cell.row);
        c.text = "Matem\xE1ticas y lengua " + std::to_string(cell.column + cell.row);
        c.alignment = AlignLeft + (cell.column + cell.row) % 4;
        c.format.bold = cell.column % 2;
        c.format.backColor = rgb(255, 220, std::uint8_t(cell.row * 10));
    }
    return table;
}

// Every cell but the last one (which sizes the export) pushed towards INT_MAX or INT_MIN, with
// text in every alignment: the rectangles a hostile file may hold.
Timetable overflowingTable(int edge, int from) {
    Timetable table = sampleTable(4, 3);
    for (const Cell& stored : table.cells()) {
        if (stored.column == 3 && stored.row == 2)
            continue;
        Cell& cell = table.cellAt(stored.column, stored.row);
        cell.left = from;
        cell.right = edge;
        cell.top = from;
        cell.bottom = edge;
    }
    return table;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    application = new QGuiApplication(qtArgc, qtArgv);
    installFontSubstitutions();
    surface = new DrawSurface;
    renderer = new TableRenderer(*surface);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Timetable table;
    if (decodeWorkFile(std::span(data, size), table) != WorkFileRead::Read)
        return 0;
    long long width = 0;
    long long height = 0;
    if (!withinHarnessLimits(table.cellAt(table.columnCount() - 1, table.rowCount() - 1), width,
                             height))
        return 0;
    renderer->newTableBitmap(); // as "Leer" draws it
    renderer->clearTableBitmap();
    renderer->renderTable(table);
    QImage cropped;
    if (!renderCroppedTable(*renderer, table, cropped).ok() || cropped.width() != width ||
        cropped.height() != height) {
        std::abort();
    }
    return 0;
}

namespace quelvara {

std::vector<FuzzSeed> fuzzSeeds() {
    Timetable wide = sampleTable(2, 2);
    wide.cellAt(1, 1).right = HarnessSide - 2;
    wide.cellAt(1, 1).bottom = HarnessSide - 2;
    return {
        {"week", encodeWorkFile(sampleTable(6, 7))},
        {"largest", encodeWorkFile(sampleTable(MaxColumns, MaxRows))},
        {"edges-at-harness-limit", encodeWorkFile(wide)},
        {"overflow-int-max", encodeWorkFile(overflowingTable(INT_MAX, INT_MAX - 10))},
        {"overflow-int-min", encodeWorkFile(overflowingTable(INT_MIN + 10, INT_MIN))},
        {"overflow-span", encodeWorkFile(overflowingTable(INT_MAX, INT_MIN))},
    };
}

} // namespace quelvara
