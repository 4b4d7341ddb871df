#pragma once

namespace quelvara {

class SheetPackage;

// Makes every cell of an ods package's sheets a text cell holding what the sheet shows: an ods
// file keeps each number, date and percentage beside its shown text, and the workbook reader
// keeps only the value (and drops percentages). Read once as written and once so, a sheet gives
// both its values' kinds and its texts. True when anything changed.
bool shownTextsOds(SheetPackage& package);

} // namespace quelvara
