#pragma once

namespace quelvara {

class SheetPackage;

// Makes every cell of an ods package's sheets a text cell holding what the sheet shows: an ods
// file keeps each number, date and percentage beside its shown text, and the workbook reader
// keeps only the value (and drops percentages). Read once as written and once so, a sheet gives
// both its values' kinds and its texts. True when anything changed.
bool shownTextsOds(SheetPackage& package);

// liborcus 0.17 goes through a null pointer where content.xml gives a style row or column
// properties its family does not have ("table-row-properties" in a cell style), or a column
// names a style of a family it does not know: such properties and styles mean nothing to a
// table, so they are dropped before it reads. Damaged when content.xml is not well-formed, so
// what the library would read cannot be told: the workbook is then refused.
enum class OdsStyles { Unchanged, Mended, Damaged };
OdsStyles mendStyles(SheetPackage& package);

} // namespace quelvara
