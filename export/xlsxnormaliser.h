#pragma once

#include <vector>

namespace quelvara {

class SheetPackage;

// Puts an xlsx package in the form the workbook reader follows: relationship targets written as
// absolute part names ("/xl/worksheets/sheet1.xml") become relative, and inline strings (cells of
// t="inlineStr") move into the shared strings. Packages written by other programs, such as
// Python's openpyxl, would otherwise read as empty. True when anything changed.
bool normaliseXlsx(SheetPackage& package);

// Which fonts of the workbook's styles are struck out, by font number: the workbook reader
// keeps every other property of a font but not that one.
std::vector<bool> struckFonts(SheetPackage& package);

} // namespace quelvara
