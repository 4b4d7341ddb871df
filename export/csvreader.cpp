/*
 * Turns CSV bytes into a single table, or into a problem text for the user when that cannot be
 * done. The bytes are first evened out (byte order mark, line ends) and the separator is picked
 * from the first line; the orcus parser then calls back into a collector with the cells it finds.
 * The size is judged only after the whole parse, and the table is created just as large as the
 * non-empty cells reach.
 */
#include "export/csvreader.h"

#include <algorithm>
#include <orcus/csv_parser.hpp>
#include <vector>

namespace quelvara {

namespace {

// Keeps the texts inside what a table holds and counts how far the file's non-empty cells reach,
// so a larger file is refused with its size and costs no more memory than a table.
struct Rows {
    std::vector<std::vector<std::string>> rows;
    std::size_t row = 0;
    std::size_t column = 0;
    std::size_t columnsUsed = 0;
    std::size_t rowsUsed = 0;

    void begin_parse() {}
    void end_parse() {}
    void begin_row() { column = 0; }
    void end_row() { ++row; }
    // Empty cells do not widen the table but still move the column on: a,,b,, uses three columns.
    // Skipped rows stay as empty vectors and short ones stay short, so the grid is jagged.
    void cell(const char* text, std::size_t size, bool) {
        if (size > 0) {
            columnsUsed = std::max(columnsUsed, column + 1);
            rowsUsed = std::max(rowsUsed, row + 1);
            if (row < std::size_t(MaxRows) && column < std::size_t(MaxColumns)) {
                rows.resize(std::max(rows.size(), row + 1));
                rows[row].resize(column + 1);
                rows[row][column].assign(text, size);
            }
        }
        ++column;
    }
};

} // namespace

char CsvReader::delimiterOf(std::string_view bytes) {
    int commas = 0;
    int semicolons = 0;
    bool quoted = false;
    for (char c : bytes) {
        // A doubled quote flips the state twice, so the text after it still counts as quoted. In
        // "a,b";c the comma is skipped and the one semicolon wins; a tie goes to the comma.
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '\n' || c == '\r'))
            break;
        else if (!quoted && c == ',')
            ++commas;
        else if (!quoted && c == ';')
            ++semicolons;
    }
    return semicolons > commas ? ';' : ',';
}

SheetTables CsvReader::read(std::string_view bytes, const std::string& name) {
    SheetTables result;
    // Left in, the mark would become part of the first cell's text.
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    // The parser takes only a line feed after a quoted cell; RFC 4180 ends lines with CR LF.
    std::string text(bytes);
    // The search resumes where the CR was, now the LF. Line breaks inside quoted cells are changed
    // too, so their texts keep a bare LF.
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.erase(at, 1);
    bytes = text;
    orcus::csv::parser_config config;
    config.delimiters = std::string(1, delimiterOf(bytes));
    config.text_qualifier = '"';
    config.trim_cell_value = false;
    Rows rows;
    try {
        orcus::csv_parser<Rows> parser(bytes.data(), bytes.size(), rows, config);
        parser.parse();
    } catch (const std::exception& error) {
        result.problem =
            QStringLiteral("el fichero CSV está dañado (%1)").arg(QString::fromUtf8(error.what()));
        return result;
    }
    if (rows.columnsUsed > std::size_t(MaxColumns) || rows.rowsUsed > std::size_t(MaxRows)) {
        result.problem = QStringLiteral("el fichero CSV ocupa %1 columnas y %2 filas; un horario "
                                        "tiene como mucho %3 columnas y %4 filas")
                             .arg(rows.columnsUsed)
                             .arg(rows.rowsUsed)
                             .arg(MaxColumns)
                             .arg(MaxRows);
        return result;
    }
    if (rows.rowsUsed == 0) {
        result.problem = QStringLiteral("el fichero CSV no tiene ninguna celda");
        return result;
    }
    SheetTable made{name, {}};
    made.table.createTimetable(int(rows.columnsUsed), int(rows.rowsUsed), Black, 1);
    // The grid cannot reach outside the table made above: its rows end at their last non-empty
    // cell, and both limits were checked.
    for (std::size_t row = 0; row < rows.rows.size(); ++row)
        for (std::size_t column = 0; column < rows.rows[row].size(); ++column)
            result.setText(made.table.cellAt(int(column), int(row)), rows.rows[row][column], name,
                           int(column), int(row));
    result.tables.push_back(std::move(made));
    return result;
}

} // namespace quelvara
