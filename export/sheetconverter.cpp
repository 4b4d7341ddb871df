/*
 * Builds a timetable from each sheet of a loaded workbook, carrying over the size of the grid, the
 * column and row sizes, the looks and the cell texts. Each sheet is first measured by its values
 * and its formatted cells, then given its geometry, and then filled cell by cell, look before
 * value, because the value may still change the alignment. Looks are kept by format number in a
 * map that all the sheets share. Tables, warnings and the problem that ends a conversion gather in
 * `into`. The first sheet refused stops the rest.
 */
#include "export/sheetconverter.h"

#include "document/colorref.h"
#include "document/windows1252.h"
#include "export/sheetnumber.h"

#include <algorithm>
#include <cmath>
#include <ixion/cell.hpp>
#include <ixion/formula_result.hpp>
#include <ixion/model_context.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/sheet.hpp>
#include <orcus/spreadsheet/styles.hpp>
#include <stdexcept>

namespace quelvara {

namespace ss = orcus::spreadsheet;

namespace {

constexpr unsigned NotSet = 65535; // what the model gives for a width or height never set

// What a sheet shows where it sets no size, in pixels.
struct DefaultSizes {
    int column;
    int row;
};
constexpr DefaultSizes XlsxDefaults{64, 20};
constexpr DefaultSizes OdsDefaults{85, 17};

// The alpha channel is dropped, so a half-transparent colour comes out solid.
ColorRef colorOf(const ss::color_t& color) {
    return rgb(color.red, color.green, color.blue);
}

// A cell's font: its own styles and colour, with the name and size its parent style or the
// workbook's default style gives where its own leave them out.
struct FontLook {
    // Null when the cell has no format or its font is not found. It points into the workbook's
    // styles, so a FontLook must not outlive the document.
    const ss::font_t* own = nullptr;
    std::string_view name;
    double size = 0;
};

FontLook fontOf(const ss::styles& styles, const ss::cell_format_t* format) {
    FontLook look;
    look.own = format ? styles.get_font(format->font) : nullptr;
    const ss::cell_format_t* sources[] = {
        format, format ? styles.get_cell_style_format(format->style_xf) : nullptr,
        styles.get_cell_style_format(0)};
    // The sources run from the most specific to the most general, and name and size are settled
    // separately. If the cell's own font gives size 14 but no name, and the parent style gives a
    // name and size 11, the result is the parent's name at 14.
    for (const ss::cell_format_t* source : sources) {
        const ss::font_t* font = source ? styles.get_font(source->font) : nullptr;
        if (!font)
            continue;
        if (look.name.empty())
            look.name = font->name;
        if (look.size <= 0)
            look.size = font->size;
    }
    return look;
}

Alignment alignmentOf(ss::hor_alignment_t alignment, bool number) {
    switch (alignment) {
    case ss::hor_alignment_t::left:
        return AlignLeft;
    case ss::hor_alignment_t::center:
        return AlignCenter;
    case ss::hor_alignment_t::right:
        return AlignRight;
    case ss::hor_alignment_t::justified:
    case ss::hor_alignment_t::distributed:
        return AlignJustified;
    default:
        return number ? AlignRight : AlignLeft;
    }
}

} // namespace

// Tables made before a refused sheet stay in `into.tables`, so the result or `into.problem` tells
// success, not the presence of tables.
bool SheetConverter::convertAll() {
    for (std::size_t index = 0; index < book.get_sheet_count(); ++index)
        if (!convert(index))
            return false;
    // Empty sheets only leave a warning and count as converted, so a workbook made of nothing else
    // gets its problem here.
    if (into.tables.empty() && into.problem.isEmpty())
        into.problem = QStringLiteral("el libro no tiene ninguna hoja con celdas");
    return into.problem.isEmpty();
}

// Returns true for an empty sheet, which adds a warning and no table, and false only with
// `into.problem` set.
bool SheetConverter::convert(std::size_t index) {
    const ss::sheet& sheet = *book.get_sheet(ss::sheet_t(index));
    const std::string name(book.get_sheet_name(ss::sheet_t(index)));
    const QString shown = QString::fromStdString(name);
    const ixion::abs_range_t range = sheet.get_data_range();
    // The range's last column and row count from 0, and the grid always begins at the sheet's
    // first cell. Values in B2:D5 give last column 3 and last row 4, hence 4 columns and 5 rows,
    // with the empty column A and row 1 kept.
    long columns = range.valid() ? long(range.last.column) + 1 : 0;
    long rows = range.valid() ? long(range.last.row) + 1 : 0;
    // Cells with a look of their own and no value belong to the grid too, as far as a table
    // reaches: that is how a table's empty cells are written.
    std::vector<std::size_t> formats(std::size_t(MaxColumns) * MaxRows);
    for (int row = 0; row < MaxRows; ++row)
        for (int column = 0; column < MaxColumns; ++column) {
            std::size_t& format = formats[std::size_t(row) * MaxColumns + std::size_t(column)];
            format = sheet.get_cell_format(ss::row_t(row), ss::col_t(column));
            // Format 0 is the workbook's default, which cells nobody has formatted also report, so
            // it cannot count as a look of their own.
            if (format != 0) {
                columns = std::max(columns, long(column) + 1);
                rows = std::max(rows, long(row) + 1);
            }
        }
    if (columns == 0 || rows == 0) {
        into.warnings << QStringLiteral("la hoja «%1» está vacía y no se convierte").arg(shown);
        return true;
    }
    // Only values can push the size past the limits, since the scan above stops at them. The check
    // must come before the table is filled, because `formats` has room for MaxColumns by MaxRows
    // entries and no more.
    if (columns > MaxColumns || rows > MaxRows) {
        into.problem = QStringLiteral("la hoja «%1» ocupa %2 columnas y %3 filas; un horario tiene "
                                      "como mucho %4 columnas y %5 filas")
                           .arg(shown)
                           .arg(columns)
                           .arg(rows)
                           .arg(MaxColumns)
                           .arg(MaxRows);
        return false;
    }
    SheetTable made{name, {}};
    made.table.createTimetable(int(columns), int(rows), Black, 1);
    setGeometry(sheet, made.table);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            Cell& cell = made.table.cellAt(column, row);
            const std::size_t format = formats[std::size_t(row) * MaxColumns + std::size_t(column)];
            // This has to come before setValue, which replaces the alignment of numbers and truth
            // values; in the other order the format's alignment would overwrite theirs.
            setLook(format, cell);
            if (!setValue(index, name, column, row, format, cell))
                return false;
        }
    // Reached only when every cell was filled, so a sheet that fails halfway leaves no partial
    // table behind.
    into.tables.push_back(std::move(made));
    return true;
}

// A column's width comes as twips of the model. In xlsx it was stored in characters of the
// default font, which the model turns into twips at 754/7 a character, and which a sheet
// shows as floor((256 * chars + 18) / 256 * 7) pixels; in ods it is a length, 15 twips a pixel.
int SheetConverter::columnPixels(std::uint32_t twips) const {
    if (kind == WorkbookReader::Ods)
        return int(std::lround(twips / 15.0));
    // Undoes the model's conversion before applying the sheet's formula: 1077 twips give 9.9987
    // characters, then (2559.66 + 18) / 256 * 7 = 70.48, so 70 pixels.
    const double characters = twips * 7.0 / 754.0;
    return int(std::floor((256.0 * characters + 18.0) / 256.0 * 7.0));
}

void SheetConverter::setGeometry(const ss::sheet& sheet, Timetable& table) const {
    const DefaultSizes defaults = kind == WorkbookReader::Ods ? OdsDefaults : XlsxDefaults;
    // Neighbouring columns share an edge, the right of one being the left of the next. Two xlsx
    // columns with no width set run from 1 to 65 and from 65 to 129.
    std::int32_t left = 1;
    for (int column = 0; column < table.columnCount(); ++column) {
        const unsigned width = sheet.get_col_width(ss::col_t(column), nullptr, nullptr);
        // A width of 0 would put both edges of a cell in the same place, so a column keeps at
        // least one pixel.
        const int pixels = width >= NotSet ? defaults.column : std::max(1, columnPixels(width));
        for (int row = 0; row < table.rowCount(); ++row) {
            table.cellAt(column, row).left = left;
            table.cellAt(column, row).right = left + pixels;
        }
        left += pixels;
    }
    std::int32_t top = 1;
    for (int row = 0; row < table.rowCount(); ++row) {
        const unsigned height = sheet.get_row_height(ss::row_t(row), nullptr, nullptr);
        // Heights are true lengths in both kinds of file, so 15 twips make a pixel without the
        // detour through characters: 300 twips are 20 pixels.
        const int pixels =
            height >= NotSet ? defaults.row : std::max(1, int(std::lround(height / 15.0)));
        for (int column = 0; column < table.columnCount(); ++column) {
            table.cellAt(column, row).top = top;
            table.cellAt(column, row).bottom = top + pixels;
        }
        top += pixels;
    }
}

// Every cell of a new table starts with the same look, so the look a format gives is worked out
// once per workbook and copied to each cell of that format.
void SheetConverter::setLook(std::size_t format, Cell& cell) {
    auto [look, added] = looks.try_emplace(format);
    if (added) {
        // Works on a copy because applyLook changes only what the format states; the rest comes
        // from the new cell's starting look. Only the format and alignment are stored, so this
        // cell's position does not spread to others.
        Cell made = cell;
        applyLook(format, made);
        look->second = {made.format, made.alignment};
    }
    cell.format = look->second.format;
    cell.alignment = look->second.alignment;
}

void SheetConverter::applyLook(std::size_t formatIndex, Cell& cell) const {
    const ss::styles& styles = book.get_styles();
    const ss::cell_format_t* format = styles.get_cell_format(formatIndex);
    const FontLook look = fontOf(styles, format);
    // The name arrives as UTF-8 and is stored as Windows-1252, cut afterwards so that the cut
    // applies to the encoded bytes.
    if (!look.name.empty())
        cell.format.fontName = cutFontName(encodeWindows1252(
            QString::fromUtf8(look.name.data(), qsizetype(look.name.size())).toStdU16String()));
    // The stored size is a whole number of 16 bits: 10.5 becomes 11, and 0.4, which rounds to 0,
    // is raised to 1.
    if (look.size > 0)
        cell.format.fontSize = std::int16_t(std::clamp(std::lround(look.size), 1L, 32767L));
    // Unlike the name and size, these come from the cell's own font alone; with no such font the
    // cell keeps its starting styles and text colour.
    if (const ss::font_t* font = look.own) {
        cell.format.bold = font->bold ? 1 : 0;
        cell.format.italic = font->italic ? 1 : 0;
        cell.format.underline = font->underline_style != ss::underline_t::none ? 1 : 0;
        cell.format.strikeOut =
            font->strikethrough_style != ss::strikethrough_style_t::none ? 1 : 0;
        cell.format.textColor = colorOf(font->color);
    }
    if (!format)
        return;
    // `lines` may be empty or shorter than the font list, hence the bounds check. It can only
    // switch a line on, never remove one found above.
    if (format->font < lines.size()) {
        if (lines[format->font].struck)
            cell.format.strikeOut = 1;
        if (lines[format->font].underlined)
            cell.format.underline = 1;
    }
    // In a solid fill the visible colour is the pattern's foreground. Any other pattern leaves the
    // starting background.
    const ss::fill_t* fill = styles.get_fill(format->fill);
    if (fill && fill->pattern_type == ss::fill_pattern_t::solid)
        cell.format.backColor = colorOf(fill->fg_color);
    // One look serves cells of every type with this format, so the alignment is worked out as for
    // text; setValue moves numbers to the right afterwards.
    cell.alignment = alignmentOf(format->hor_align, false);
}

// A cell format names its number format by the file's number, which the styles keep beside each
// code they read; a number no code is given for is one of the built-in formats.
std::string SheetConverter::numberFormatOf(const ss::cell_format_t* format) const {
    if (!format)
        return "General";
    const ss::styles& styles = book.get_styles();
    // The position in the styles' list is not the file's number, so the list is searched by
    // identifier. A code given by the file wins over a built-in format of the same number.
    for (std::size_t index = 0; index < styles.get_number_format_count(); ++index) {
        const ss::number_format_t* number = styles.get_number_format(index);
        if (number && number->identifier == format->number_format && !number->format_string.empty())
            return std::string(number->format_string);
    }
    return std::string(builtinNumberFormat(format->number_format));
}

bool SheetConverter::setValue(std::size_t index, const std::string& name, int column, int row,
                              std::size_t formatIndex, Cell& cell) {
    const ixion::model_context& model = book.get_model_context();
    // The address takes the row before the column, the reverse of this method's parameters.
    const ixion::abs_address_t at(ixion::sheet_t(index), row, column);
    const ss::cell_format_t* format = book.get_styles().get_cell_format(formatIndex);
    // True when the format chooses no horizontal alignment, and only then may the value's type
    // decide it.
    const bool general = !format || format->hor_align == ss::hor_alignment_t::unknown;
    const ixion::celltype_t type = model.get_celltype(at);
    // Text is taken from the book itself. Any other cell first tries the text in `shown`, so a
    // formula found there needs no stored result.
    if (type != ixion::celltype_t::string && setShownText(index, name, column, row, cell, general))
        return true;
    switch (type) {
    case ixion::celltype_t::string:
        into.setText(cell, model.get_string_value(at), name, column, row);
        return true;
    case ixion::celltype_t::numeric:
        into.setText(cell, shownNumber(model.get_numeric_value(at), numberFormatOf(format)), name,
                     column, row);
        if (general)
            cell.alignment = AlignRight;
        return true;
    case ixion::celltype_t::boolean:
        into.setText(cell, model.get_boolean_value(at) ? "VERDADERO" : "FALSO", name, column, row);
        if (general)
            cell.alignment = AlignCenter;
        return true;
    case ixion::celltype_t::formula: {
        // The cached result is read without calculating or waiting; one not ready throws, and the
        // handler below turns that into the same problem as a result that is not a number.
        const ixion::formula_cell* formula = model.get_formula_cell(at);
        try {
            const ixion::formula_result result =
                formula->get_result_cache(ixion::formula_result_wait_policy_t::throw_exception);
            // A formula the file keeps no result for reads as not a number.
            if (result.get_type() == ixion::formula_result::result_type::value &&
                std::isnan(result.get_value()))
                throw std::runtime_error("no result");
            if (result.get_type() == ixion::formula_result::result_type::value) {
                into.setText(cell, shownNumber(result.get_value(), numberFormatOf(format)), name,
                             column, row);
                if (general)
                    cell.alignment = AlignRight;
            } else if (result.get_type() == ixion::formula_result::result_type::string) {
                into.setText(cell, result.get_string(), name, column, row);
            } else {
                // Results that are neither number nor text, such as errors, take the spelling the
                // formula library gives them.
                into.setText(cell, result.str(model), name, column, row);
            }
            return true;
        } catch (const std::exception&) {
            into.problem =
                QStringLiteral("hoja «%1», celda %2: la fórmula no guarda su resultado "
                               "en el fichero (ábralo y guárdelo con su programa de "
                               "hojas de cálculo)")
                    .arg(QString::fromStdString(name), SheetTables::cellName(column, row));
            return false;
        }
    }
    // An empty cell keeps its look and gets no text.
    default:
        return true;
    }
}

bool SheetConverter::setShownText(std::size_t index, const std::string& name, int column, int row,
                                  Cell& cell, bool general) {
    // Sheets of the two workbooks are matched by position. Every false return leaves the cell
    // untouched, so setValue can go on to format the value itself.
    if (!shown || index >= shown->get_sheet_count())
        return false;
    const ixion::model_context& model = shown->get_model_context();
    const ixion::abs_address_t at(ixion::sheet_t(index), row, column);
    if (model.get_celltype(at) != ixion::celltype_t::string)
        return false;
    into.setText(cell, model.get_string_value(at), name, column, row);
    if (general)
        cell.alignment = AlignRight;
    return true;
}

} // namespace quelvara
