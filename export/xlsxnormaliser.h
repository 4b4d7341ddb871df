#pragma once

#include <vector>

namespace quelvara {

class SheetPackage;

// Puts an xlsx package in the form the workbook reader follows: relationship targets written as
// absolute part names ("/xl/worksheets/sheet1.xml") become relative, and inline strings (cells of
// t="inlineStr") move into the shared strings. Packages written by other programs, such as
// Python's openpyxl, would otherwise read as empty. Column ranges that name no column of a sheet
// ("min" missing or 0), on which liborcus aborts, are taken out. True when anything changed.
bool normaliseXlsx(SheetPackage& package);

// The lines of a font the workbook reader leaves out: strike-out always, and an underline
// written as a bare <u/>, which is how libxlsxwriter writes it.
struct FontLines {
    bool struck = false;
    bool underlined = false;
};

// The lines of each font of the workbook's styles, by font number.
std::vector<FontLines> fontLines(SheetPackage& package);

} // namespace quelvara
