#pragma once

#include "document/timetable.h"

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace quelvara {

// A table read from a sheet, named by the sheet (UTF-8).
struct SheetTable {
    std::string name;
    Timetable table;
};

// What reading a workbook gave: its tables in the workbook's order and what was changed on the
// way (texts cut, characters the work file cannot hold), or why it was refused.
struct SheetTables {
    std::vector<SheetTable> tables;
    QStringList warnings;
    QString problem; // not empty: refused

    // Gives the cell a sheet's UTF-8 text as a work file holds it: in Windows-1252, where a
    // character it cannot hold becomes "?", cut to the longest text a cell keeps; either change
    // is said in a warning naming the sheet and the cell.
    void setText(Cell& cell, std::string_view text, const std::string& sheet, int column, int row);

    // "B3": a cell's name as the sheet shows it.
    static QString cellName(int column, int row);
};

} // namespace quelvara
