#include "export/workbookreader.h"

#include "export/odsnormaliser.h"
#include "export/sheetconverter.h"
#include "export/sheetpackage.h"
#include "export/xlsxnormaliser.h"
#include "export/xmlpart.h"

#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>

namespace quelvara {

namespace {

// As large as the sheets of the programs that write these files, so a sheet too large for a
// table is read whole and refused with its size rather than cut.
const orcus::spreadsheet::range_size_t SheetSize{1048576, 16384};

template <typename Filter>
QString load(orcus::spreadsheet::document& book, std::string_view bytes) {
    orcus::spreadsheet::import_factory factory(book);
    Filter filter(&factory);
    try {
        filter.read_stream(bytes);
    } catch (const std::exception& error) {
        return QStringLiteral("el libro está dañado (%1)").arg(QString::fromUtf8(error.what()));
    }
    return {};
}

// Why the parts cannot go to the library as they are, or nothing.
QString damage(const SheetPackage& package) {
    for (const auto& [name, part] : package.parts)
        if (!wellFormed(part))
            return QStringLiteral("el libro está dañado (la parte %1 no es un XML válido)")
                .arg(QString::fromStdString(name));
    return {};
}

// Puts the parts in the form the library follows and survives; the reason where they cannot be.
QString prepare(SheetPackage& package, WorkbookReader::Kind kind) {
    if (kind == WorkbookReader::Xlsx)
        normaliseXlsx(package);
    else if (!package.part("content.xml")) // the library would only print its own line and stop
        return QStringLiteral("el libro está dañado (le falta la parte content.xml)");
    else if (mendStyles(package) == OdsStyles::Damaged)
        return QStringLiteral("el libro está dañado (content.xml no es un XML válido)");
    return {};
}

} // namespace

SheetTables WorkbookReader::read(std::string_view bytes, Kind kind) {
    SheetTables result;
    SheetPackage package;
    std::string problem;
    if (!package.open(bytes, problem)) {
        result.problem = QString::fromStdString(problem);
        return result;
    }
    const std::vector<FontLines> lines =
        kind == Xlsx ? fontLines(package) : std::vector<FontLines>();
    result.problem = damage(package);
    if (result.problem.isEmpty())
        result.problem = prepare(package, kind);
    if (!result.problem.isEmpty())
        return result;
    // Never the bytes as given: the library makes room for whatever size a part's header claims.
    const std::string packed = package.pack();
    std::string texts;
    if (kind == Ods && shownTextsOds(package))
        texts = package.pack();
    orcus::spreadsheet::document book(SheetSize);
    result.problem =
        kind == Xlsx ? load<orcus::orcus_xlsx>(book, packed) : load<orcus::orcus_ods>(book, packed);
    orcus::spreadsheet::document shown(SheetSize);
    if (result.problem.isEmpty() && !texts.empty())
        result.problem = load<orcus::orcus_ods>(shown, texts);
    if (result.problem.isEmpty())
        SheetConverter(book, kind, result, lines, texts.empty() ? nullptr : &shown).convertAll();
    return result;
}

} // namespace quelvara
