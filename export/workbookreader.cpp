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

} // namespace

SheetTables WorkbookReader::read(std::string_view bytes, Kind kind) {
    SheetTables result;
    SheetPackage package;
    std::string problem;
    if (!package.open(bytes, problem)) {
        result.problem = QString::fromStdString(problem);
        return result;
    }
    for (const auto& [name, part] : package.parts)
        if (!wellFormed(part)) {
            result.problem =
                QStringLiteral("el libro está dañado (la parte %1 no es un XML válido)")
                    .arg(QString::fromStdString(name));
            return result;
        }
    std::string mended;
    std::string texts;
    std::vector<FontLines> lines;
    if (kind == Xlsx)
        lines = fontLines(package);
    if (kind == Xlsx && normaliseXlsx(package)) {
        mended = package.pack();
        bytes = mended;
    }
    if (kind == Ods) {
        const OdsStyles styles = mendStyleProperties(package);
        if (styles == OdsStyles::Damaged) {
            result.problem =
                QStringLiteral("el libro está dañado (content.xml no es un XML válido)");
            return result;
        }
        if (styles == OdsStyles::Mended) {
            mended = package.pack();
            bytes = mended;
        }
    }
    if (kind == Ods && shownTextsOds(package))
        texts = package.pack();
    orcus::spreadsheet::document book(SheetSize);
    result.problem =
        kind == Xlsx ? load<orcus::orcus_xlsx>(book, bytes) : load<orcus::orcus_ods>(book, bytes);
    orcus::spreadsheet::document shown(SheetSize);
    if (result.problem.isEmpty() && !texts.empty())
        result.problem = load<orcus::orcus_ods>(shown, texts);
    if (result.problem.isEmpty())
        SheetConverter(book, kind, result, std::move(lines), texts.empty() ? nullptr : &shown)
            .convertAll();
    return result;
}

} // namespace quelvara
