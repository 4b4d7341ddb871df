// The CSV reader: whatever the bytes, it refuses them with a reason or gives one table the
// editor can hold.

#include "export/csvreader.h"
#include "seeds.h"
#include "soundtables.h"

#include <cstdlib>
#include <string_view>

using namespace quelvara;

namespace {

std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

// A row of `columns` cells, the last one named so the row counts as used.
std::string row(int columns, char delimiter) {
    return std::string(std::size_t(columns - 1), delimiter) + "x\n";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const SheetTables read =
        CsvReader::read(std::string_view(reinterpret_cast<const char*>(data), size), "clase");
    if (!soundTables(read) || (read.problem.isEmpty() && read.tables.size() != 1))
        std::abort();
    return 0;
}

namespace quelvara {

std::vector<FuzzSeed> fuzzSeeds() {
    std::string largest;
    for (int r = 0; r < MaxRows; ++r)
        largest += row(MaxColumns, ';');
    std::string tooMany = largest + row(1, ';');
    return {
        {"commas", bytesOf("Hora,Lunes,Martes\n9:00,Lengua,\"Historia, arte\"\n")},
        {"semicolons", bytesOf("Hora;Lunes\r\n9:00;3,5\r\n10:00;\"dice \"\"hola\"\"\"\r\n")},
        {"quoted-lines", bytesOf("\xEF\xBB\xBF\"Lengua\r\ny literatura\",,\n,,\"\"\n")},
        {"long-text", bytesOf(std::string(CellTextMax + 1, 'a') + ",€ — ✓\n")},
        {"largest", bytesOf(largest)},
        {"too-many-rows", bytesOf(tooMany)},
        {"too-many-columns", bytesOf(row(MaxColumns + 1, ','))},
        {"unclosed-quote", bytesOf("a,\"b\nc,d\n")},
    };
}

} // namespace quelvara
