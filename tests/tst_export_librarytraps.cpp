// Workbooks that liborcus 0.17 cannot survive are mended or refused before it reads them, and
// texts of the code page's own letters take the short way into cells without changing.

#include "export/sheetpackage.h"
#include "export/sheettables.h"
#include "export/workbookreader.h"

#include <QTest>

using namespace quelvara;

// The test tables carry std::string columns, and addColumn and QFETCH pass their values through
// QMetaType, which this declaration serves. The macro has to stand at global scope, so it comes
// before the anonymous namespace.
Q_DECLARE_METATYPE(std::string)

namespace {

// Ends with office:automatic-styles still open, so a case's styles follow as its children. The
// prefixes style and s are bound to the same URI, which lets a case write the same elements under
// another name. Row style ro1 is the sound one: its 0.5in is what the tests later expect as 48.
const char* const OdsContentStart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:s=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.3\">"
    "<office:automatic-styles>"
    "<style:style style:name=\"ro1\" style:family=\"table-row\">"
    "<style:table-row-properties style:row-height=\"0.5in\"/></style:style>";

// The first column names style co1, which the start does not define, so a case can supply an odd
// one; the second column names no style at all. The single row uses ro1, and its one text cell
// shows whether the sheet was read to its end.
const char* const OdsContentEnd =
    "</office:automatic-styles><office:body><office:spreadsheet><table:table table:name=\"Lunes\">"
    "<table:table-column table:style-name=\"co1\"/><table:table-column/><table:table-row "
    "table:style-name=\"ro1\"><table:table-cell office:value-type=\"string\">"
    "<text:p>Lengua</text:p></table:table-cell></table:table-row></table:table>"
    "</office:spreadsheet></office:body></office:document-content>";

// A vector of pairs keeps the parts in the order the caller lists them, so mimetype stays first in
// the ODS packages, as the format wants.
std::string packageOf(const std::vector<std::pair<std::string, std::string>>& parts) {
    SheetPackage package;
    for (const auto& [name, bytes] : parts)
        package.addPart(name, bytes);
    return package.pack();
}

// A case spoils the content through either argument: styles puts elements inside automatic-styles,
// and end replaces the whole rest of the document, for instance to cut it off early.
std::string odsWith(const std::string& styles, const std::string& end = OdsContentEnd) {
    return packageOf({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                      {"content.xml", OdsContentStart + styles + end}});
}

// The smallest workbook orcus reads as one sheet, its relationships part given.
std::string xlsxWithRelationships(const std::string& rels, const std::string& columns = {}) {
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    // Serves twice: as the namespace of the r prefix in the workbook, and, with /worksheet added,
    // as the type of the relationship leading to the sheet.
    const std::string relations =
        "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // The parts form a chain: the package relationships lead to xl/workbook.xml, whose r:id rId1
    // must match the Id in workbook.xml.rels, whose target is taken relative to xl/. The columns
    // go before sheetData, the order the worksheet schema sets.
    return packageOf({
        {"_rels/.rels", rels},
        {"xl/workbook.xml", "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + relations +
                                "\"><sheets><sheet name=\"Lunes\" sheetId=\"1\" "
                                "r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" +
             relations + "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", "<worksheet xmlns=\"" + main + "\">" + columns +
                                         "<sheetData><row r=\"1\"><c r=\"A1\"><v>7</v></c>"
                                         "</row></sheetData></worksheet>"},
    });
}

// The sound relationships part. One case keeps its first 120 characters: the root's opening tag
// takes 84, so the cut falls inside the Type value, just after "http:/".
const std::string PackageRels =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";

} // namespace

// Qt Test calls each slot ending in _data first and then runs the slot of the same name once per
// row it added, so the column names and types of a pair must match.
class TestLibraryTraps : public QObject {
    Q_OBJECT

private slots:
    void unreadableStylesAreDropped_data();
    void unreadableStylesAreDropped();
    void brokenPartsAreRefused_data();
    void brokenPartsAreRefused();
    void columnRangesNamingNoColumnAreDropped_data();
    void columnRangesNamingNoColumnAreDropped();
    void cellTexts_data();
    void cellTexts();
};

void TestLibraryTraps::unreadableStylesAreDropped_data() {
    QTest::addColumn<std::string>("styles");
    // Left open on purpose: a row adds the properties that do not belong in a cell style and then
    // closes the element itself.
    const std::string cell = "<style:style style:name=\"ce1\" style:family=\"table-cell\">";
    QTest::newRow("row properties in a cell style")
        << cell + "<style:table-row-properties style:row-height=\"1in\"/></style:style>";
    // The misplaced element is the second child, so looking at a style's first child alone would
    // miss it.
    QTest::newRow("column properties in a cell style, after its own")
        << cell + "<style:table-cell-properties/><style:table-column-properties "
                  "style:column-width=\"1in\"/></style:style>";
    // Meets the second column of OdsContentEnd, which names no style either.
    QTest::newRow("a style of no family and no name, for a column naming none")
        << std::string("<style:style/>");
    // Defines the co1 that the first column of OdsContentEnd asks for, but as a chart style.
    QTest::newRow("a column's style of a family the library does not know")
        << std::string("<style:style style:name=\"co1\" style:family=\"chart\"/>");
    // The s prefix has the same URI as style, so matching on the literal prefix would miss this.
    // The row properties also hold an element of their own name, so the outer one goes on after
    // the inner one has ended.
    QTest::newRow("properties in a style of no family, another prefix")
        << std::string("<s:style s:name=\"x\"><s:table-row-properties s:row-height=\"1in\">"
                       "<s:table-row-properties/></s:table-row-properties></s:style>");
}

// The sheet reads whole, the row keeping the height its own style gives.
void TestLibraryTraps::unreadableStylesAreDropped() {
    QFETCH(std::string, styles);
    const SheetTables read = WorkbookReader::read(odsWith(styles), WorkbookReader::Ods);
    QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
    QCOMPARE(read.tables.size(), std::size_t(1));
    const Cell& cell = read.tables[0].table.cellAt(0, 0);
    QCOMPARE(cell.text, std::string("Lengua"));
    // Half an inch at 96 pixels per inch is 48. Had the misplaced 1in reached the row, this would
    // be 96.
    QCOMPARE(cell.bottom - cell.top, 48);
}

void TestLibraryTraps::brokenPartsAreRefused_data() {
    QTest::addColumn<std::string>("workbook");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("reason");
    // The attribute's quote never closes, so the part ends in the middle of a value.
    QTest::newRow("relationships cut inside an attribute")
        << xlsxWithRelationships("<Rela xm=\"&5;t\x01") << int(WorkbookReader::Xlsx)
        << QStringLiteral("_rels/.rels no es un XML válido");
    QTest::newRow("relationships cut after their root opens")
        << xlsxWithRelationships(PackageRels.substr(0, 120)) << int(WorkbookReader::Xlsx)
        << QStringLiteral("_rels/.rels no es un XML válido");
    QTest::newRow("no content") << packageOf({{"mimetype",
                                               "application/vnd.oasis.opendocument.spreadsheet"}})
                                << int(WorkbookReader::Ods)
                                << QStringLiteral("le falta la parte content.xml");
    // The misplaced style alone would be dropped and the sheet read, as in
    // unreadableStylesAreDropped. Here the document also ends with its body open, and that has to
    // win.
    QTest::newRow("content cut after a misplaced style")
        << odsWith("<style:style style:name=\"c\" style:family=\"table-cell\">"
                   "<style:table-row-properties/></style:style>",
                   "</office:automatic-styles><office:body>")
        << int(WorkbookReader::Ods) << QStringLiteral("content.xml no es un XML válido");
    // The tags balance, but nada is bound to no namespace, so the content fails on its names and
    // not on its nesting.
    QTest::newRow("content with an undeclared prefix and a misplaced style")
        << odsWith("<style:style style:name=\"c\" style:family=\"table-cell\">"
                   "<style:table-row-properties/></style:style><nada:x/>")
        << int(WorkbookReader::Ods) << QStringLiteral("content.xml no es un XML válido");
}

// Refused with the part named, where the library would have aborted or run past the part.
void TestLibraryTraps::brokenPartsAreRefused() {
    QFETCH(std::string, workbook);
    QFETCH(int, kind);
    QFETCH(QString, reason);
    const SheetTables read = WorkbookReader::read(workbook, WorkbookReader::Kind(kind));
    // A refusal hands over no partly read sheet along with its reason.
    QVERIFY(read.tables.empty());
    QVERIFY2(read.problem.contains(reason), qPrintable(read.problem));
}

void TestLibraryTraps::columnRangesNamingNoColumnAreDropped_data() {
    QTest::addColumn<std::string>("range");
    QTest::newRow("no first column") << std::string("max=\"1\"");
    QTest::newRow("column 0") << std::string("min=\"0\" max=\"1\"");
    // The range starts at a real column, but its eleven-digit end exceeds 2147483647, the largest
    // 32-bit int.
    QTest::newRow("past what an int holds") << std::string("min=\"1\" max=\"99999999999\"");
}

// The sheet reads whole, its column as wide as the sheet's default.
void TestLibraryTraps::columnRangesNamingNoColumnAreDropped() {
    QFETCH(std::string, range);
    // The spoiled range stands before a sound one for column 2, so the reader has to drop the
    // first without losing its place in the list.
    const SheetTables read = WorkbookReader::read(
        xlsxWithRelationships(PackageRels, "<cols><col " + range +
                                               " width=\"30\" customWidth=\"1\"/><col min=\"2\" "
                                               "max=\"2\" width=\"20\" customWidth=\"1\"/></cols>"),
        WorkbookReader::Xlsx);
    QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
    QCOMPARE(read.tables.size(), std::size_t(1));
    const Cell& cell = read.tables[0].table.cellAt(0, 0);
    QCOMPARE(cell.text, std::string("7"));
    // 64 is the default width. Neither the 30 of the dropped range nor the 20 meant for column 2
    // may reach column A.
    QCOMPARE(cell.right - cell.left, 64);
}

// The stored form is Windows-1252, one byte per letter, with a question mark for what cannot be
// kept. For example C3 A1 is U+00E1 and is stored as E1.
void TestLibraryTraps::cellTexts_data() {
    QTest::addColumn<std::string>("utf8");
    QTest::addColumn<std::string>("stored");
    QTest::addColumn<int>("warnings");
    QTest::newRow("ascii") << std::string("Lengua 1.\xC2\xBA") << std::string("Lengua 1.\xBA") << 0;
    QTest::newRow("latin-1 letters")
        << std::string("Matem\xC3\xA1ticas, espa\xC3\xB1ol, \xC3\xBF\xC2\xA0")
        << std::string("Matem\xE1ticas, espa\xF1ol, \xFF\xA0") << 0;
    // These lie far above U+00FF, yet the code page has them: U+20AC is stored as 80 and U+2014 as
    // 97.
    QTest::newRow("the code page's own high letters")
        << std::string("5 \xE2\x82\xAC \xE2\x80\x94") << std::string("5 \x80 \x97") << 0;
    // U+0085 must not be copied as byte 85, which in the code page is an ellipsis.
    QTest::newRow("a control below U+00A0") << std::string("a\xC2\x85") << std::string("a?") << 1;
    QTest::newRow("a letter the code page lacks")
        << std::string("\xC3\xA1\xE2\x9C\x93") << std::string("\xE1?") << 1;
    // The follower would lie past the end of the text, so the lead byte has to be replaced without
    // reading on.
    QTest::newRow("a lead byte at the end") << std::string("ab\xC3") << std::string("ab?") << 1;
    // Only the lead byte is replaced; the parenthesis after it is kept as a letter of its own.
    QTest::newRow("a lead byte without its follower")
        << std::string("\xC3(") << std::string("?(") << 1;
    // Decoded blindly, C1 A1 would give 61, the letter a. Each of the two bytes becomes a question
    // mark instead, but the cell still gets a single warning.
    QTest::newRow("an overlong letter") << std::string("\xC1\xA1") << std::string("??") << 1;
    std::string accents;
    // Each letter takes two bytes in UTF-8 and one when stored. The expected CellTextMax letters
    // show that the limit counts stored bytes; counting the input's bytes would keep about half.
    for (std::size_t i = 0; i < CellTextMax + 10; ++i)
        accents += "\xC3\xA9";
    QTest::newRow("too long") << accents << std::string(CellTextMax, '\xE9') << 1;
}

void TestLibraryTraps::cellTexts() {
    QFETCH(std::string, utf8);
    QFETCH(std::string, stored);
    QFETCH(int, warnings);
    SheetTables read;
    Cell cell;
    // Column and row count from zero, so 1 and 2 are the cell B3 that the warnings must name.
    read.setText(cell, utf8, "Lunes", 1, 2);
    QCOMPARE(cell.text, stored);
    QCOMPARE(read.warnings.size(), warnings);
    for (const QString& warning : read.warnings)
        QVERIFY2(warning.contains(QStringLiteral("celda B3")), qPrintable(warning));
}

QTEST_GUILESS_MAIN(TestLibraryTraps)
#include "tst_export_librarytraps.moc"
