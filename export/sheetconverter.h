#pragma once

#include "export/sheettables.h"
#include "export/workbookreader.h"
#include "export/xlsxnormaliser.h"

#include <unordered_map>
#include <vector>

namespace orcus::spreadsheet {
class document;
class sheet;
struct cell_format_t;
} // namespace orcus::spreadsheet

namespace quelvara {

// Turns the sheets of a loaded workbook into tables.
class SheetConverter {
public:
    // `shown`, where given, is the same workbook with every cell made the text the sheet shows.
    SheetConverter(const orcus::spreadsheet::document& book, WorkbookReader::Kind kind,
                   SheetTables& into, std::vector<FontLines> fontLines = {},
                   const orcus::spreadsheet::document* shown = nullptr)
        : book(book), kind(kind), into(into), lines(std::move(fontLines)), shown(shown) {}

    // False when a sheet is refused; `into.problem` says why.
    bool convertAll();

private:
    bool convert(std::size_t index);
    void setGeometry(const orcus::spreadsheet::sheet& sheet, Timetable& table) const;
    void setLook(std::size_t format, Cell& cell);
    void applyLook(std::size_t format, Cell& cell) const;
    // False when the cell holds a formula whose result the file does not keep.
    bool setValue(std::size_t index, const std::string& name, int column, int row,
                  std::size_t format, Cell& cell);
    // The text `shown` gives a value cell, where it gives one.
    bool setShownText(std::size_t index, const std::string& name, int column, int row, Cell& cell,
                      bool general);
    int columnPixels(std::uint32_t twips) const;
    std::string numberFormatOf(const orcus::spreadsheet::cell_format_t* format) const;

    const orcus::spreadsheet::document& book;
    WorkbookReader::Kind kind;
    SheetTables& into;
    std::vector<FontLines> lines; // by font number, what the reader leaves out
    const orcus::spreadsheet::document* shown;
    struct Look {
        CellFormat format;
        std::int16_t alignment = 0;
    };
    std::unordered_map<std::size_t, Look> looks; // by the workbook's cell format number
};

} // namespace quelvara
