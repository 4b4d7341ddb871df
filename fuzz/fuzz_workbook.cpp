// The workbook reader: whatever the bytes, it refuses them with a reason or gives tables the
// editor can hold. The first byte picks xlsx or ods, and whether the rest is the package itself
// or its parts ("name\ncontent", each ended by a zero byte) for the harness to pack: a package's
// checksums turn nearly every change to its bytes into a damaged zip, so the parts let the
// mutations reach the sheets' XML.

#include "export/sheetpackage.h"
#include "export/workbookreader.h"
#include "seeds.h"
#include "soundtables.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>

using namespace quelvara;

namespace {

enum Mode : std::uint8_t { Package = 0, Parts = 2 };

std::string packed(std::string_view rest) {
    SheetPackage package;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\0'), rest.size());
        const std::string_view part = rest.substr(0, end);
        const std::size_t newline = std::min(part.find('\n'), part.size());
        package.addPart(std::string(part.substr(0, newline)),
                        std::string(part.substr(std::min(newline + 1, part.size()))));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return package.pack();
}

std::vector<std::uint8_t> withMode(std::uint8_t mode, std::string_view rest) {
    std::vector<std::uint8_t> bytes(rest.size() + 1);
    bytes[0] = mode;
    std::copy(rest.begin(), rest.end(), bytes.begin() + 1);
    return bytes;
}

std::string fixture(const char* name) {
    std::ifstream in(std::string(QUELVARA_SHEET_FIXTURES "/") + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Parts no reader looks at (folders, pictures, properties, the theme, the program's settings),
// left out of the seeds so the mutations spend no time on them.
bool unread(std::string_view name) {
    return name.ends_with('/') || name.ends_with(".png") || name.starts_with("docProps/") ||
           name.find("theme/") != std::string_view::npos || name == "settings.xml" ||
           name == "meta.xml" || name == "manifest.rdf";
}

// The package's parts as the harness takes them; with `emptied`, its sheets hold no cells.
std::string partsOf(const std::string& package, bool emptied = false) {
    SheetPackage opened;
    std::string problem;
    std::string parts;
    if (!opened.open(package, problem))
        std::abort();
    for (const auto& [name, bytes] : opened.parts)
        if (!unread(name))
            parts += name + '\n' +
                     (emptied && name.starts_with("xl/worksheets/")
                          ? "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/"
                            "2006/main\"><sheetData/></worksheet>"
                          : bytes) +
                     '\0';
    return parts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const WorkbookReader::Kind kind = data[0] & 1 ? WorkbookReader::Ods : WorkbookReader::Xlsx;
    const std::string parts = data[0] & Parts ? packed(rest) : std::string();
    if (!soundTables(WorkbookReader::read(data[0] & Parts ? parts : rest, kind)))
        std::abort();
    return 0;
}

namespace quelvara {

std::vector<FuzzSeed> fuzzSeeds() {
    std::vector<FuzzSeed> seeds;
    for (const char* name : {"escuela-calc.xlsx", "escuela-openpyxl.xlsx", "escuela-calc.ods"}) {
        const std::string package = fixture(name);
        if (package.empty())
            std::abort(); // a harness with no seeds would pass without reading anything
        const std::uint8_t kind = std::string_view(name).ends_with(".ods") ? 1 : 0;
        seeds.push_back({name, withMode(kind | Package, package)});
        seeds.push_back({std::string(name) + ".parts", withMode(kind | Parts, partsOf(package))});
    }
    seeds.push_back(
        {"empty-sheets.parts", withMode(Parts, partsOf(fixture("escuela-openpyxl.xlsx"), true))});
    return seeds;
}

} // namespace quelvara
