// Workbooks and CSV files read into tables: what other programs write, what our own writer
// writes, and what a hostile file tries.

#include "export/csvreader.h"
#include "export/sheetbook.h"
#include "export/sheetnumber.h"
#include "export/workbookreader.h"
#include "support.h"
#include "tools/sampleweek.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace quelvara;

namespace {

std::string bytesOf(const QString& path) {
    return testsupport::fileBytes(path).toStdString();
}

QString fixture(const char* name) {
    return QStringLiteral(QUELVARA_SHEET_FIXTURES "/") + QLatin1String(name);
}

// Runs a Python script with the system's interpreter, where openpyxl lives.
bool runPython(const QString& script, const QStringList& arguments = {}) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral("-c"), script} + arguments);
    // False covers a failed start, two minutes without an end, a crash and a nonzero exit code. A
    // script that can't import openpyxl ends with a nonzero code, so callers see that as false
    // too.
    return python.waitForFinished(120000) && python.exitStatus() == QProcess::NormalExit &&
           python.exitCode() == 0;
}

// The reference points into the tables passed in, so they must outlive it. A table index that is
// too large throws instead of reading past the end.
const Cell& at(const SheetTables& read, std::size_t table, int column, int row) {
    return read.tables.at(table).table.cellAt(column, row);
}

// The ending alone picks the format: ".ods" in lower case is read as Ods and every other name as
// Xlsx.
SheetTables readFile(const QString& path) {
    const std::string bytes = bytesOf(path);
    return path.endsWith(QLatin1String(".ods")) ? WorkbookReader::read(bytes, WorkbookReader::Ods)
                                                : WorkbookReader::read(bytes, WorkbookReader::Xlsx);
}

// Sheets are added in the order of the list, so table i of what is read back can be compared with
// pair i.
std::string workbookOf(const std::vector<std::pair<Timetable, QString>>& tables) {
    SheetBook book;
    for (const auto& [table, name] : tables)
        book.addTable(table, name);
    return book.finish().toStdString();
}

Timetable sampleWeek() {
    Timetable week;
    week.createTimetable(SampleColumns, SampleRows, Black, 1);
    fillSampleWeek(week);
    return week;
}

// Every style, alignment and colour both a work file and a sheet hold.
Timetable styledTable() {
    Timetable table;
    table.createTimetable(5, 2, Black, 1);
    // Takes column before row, and puts the text in before running the change, which then adjusts
    // format and alignment on the same cell. Cells never passed to it keep what createTimetable
    // gave them.
    const auto set = [&table](int column, int row, const char* text, auto&& change) {
        Cell& cell = table.cellAt(column, row);
        cell.text = text;
        change(cell);
    };
    set(0, 0, "Negrita", [](Cell& c) { c.format.bold = 1; });
    set(1, 0, "Cursiva", [](Cell& c) {
        c.format.italic = 1;
        c.alignment = AlignRight;
        c.format.backColor = rgb(255, 220, 0);
    });
    set(2, 0, "Subrayado", [](Cell& c) {
        c.format.underline = 1;
        c.alignment = AlignCenter;
        c.format.textColor = rgb(200, 0, 0);
    });
    set(3, 0, "Tachado", [](Cell& c) {
        c.format.strikeOut = 1;
        c.alignment = AlignJustified;
        c.format.fontName = "Courier New";
        c.format.fontSize = 6;
    });
    set(4, 0, "Todo", [](Cell& c) {
        // All four flags at once, to show that they are stored independently and none displaces
        // another.
        c.format.bold = c.format.italic = c.format.underline = c.format.strikeOut = 1;
        c.format.fontName = "Arial";
        c.format.fontSize = 18;
    });
    set(0, 1, "Matem\xE1ticas \x80", [](Cell&) {});
    set(1, 1, "", [](Cell& c) { c.format.backColor = rgb(10, 20, 30); });
    // The second row adds text in Windows-1252 bytes, where \xE1 is á and \x80 the euro sign, and
    // a cell with a background but no text, which a reader looking just for texts would lose.
    return table;
}

// What a sheet keeps of a cell: all but Leading and the table copies.
void compareKept(const Cell& read, const Cell& written) {
    QCOMPARE(read.text, written.text);
    QCOMPARE(read.format.backColor, written.format.backColor);
    QCOMPARE(read.format.textColor, written.format.textColor);
    QCOMPARE(read.format.fontName, written.format.fontName);
    QCOMPARE(read.format.fontSize, written.format.fontSize);
    // Leading is masked out of the written side alone, so a cell read back with Leading set fails
    // the comparison.
    QCOMPARE(styleMask(read), styleMask(written) & ~StyleLeading);
    QCOMPARE(read.alignment, written.alignment);
    // The edges are compared as coordinates, not just as sizes, so a table that came back with the
    // right widths but shifted would fail.
    QCOMPARE(read.left, written.left);
    QCOMPARE(read.top, written.top);
    QCOMPARE(read.right, written.right);
    QCOMPARE(read.bottom, written.bottom);
}

// The shape is checked first because the loop uses one index for both cell lists. A failed
// QCOMPARE leaves only the function it stands in, so after a bad cell compareKept returns and the
// loop goes on to the next.
void compareTables(const Timetable& read, const Timetable& written) {
    QCOMPARE(read.columnCount(), written.columnCount());
    QCOMPARE(read.rowCount(), written.rowCount());
    for (std::size_t i = 0; i < written.cells().size(); ++i)
        compareKept(read.cells()[i], written.cells()[i]);
}

} // namespace

class TestSheetReader : public QObject {
    Q_OBJECT

private slots:
    void tablesComeBackFromTheirWorkbook_data();
    void tablesComeBackFromTheirWorkbook();
    void everyWidthAndHeightComesBack();
    void workbookThroughTablesKeepsItsTables();
    void otherProgramsWorkbooksReadWhole_data();
    void otherProgramsWorkbooksReadWhole();
    void hostileWorkbooksAreRefused_data();
    void hostileWorkbooksAreRefused();
    void changedTextsAreSaid();
    void shownNumbers_data();
    void shownNumbers();
    void csv_data();
    void csv();
    void csvTooLarge();

private:
    // Shared by the rows of hostileWorkbooksAreRefused, which each write the same file name in it.
    QTemporaryDir folder;
};

void TestSheetReader::tablesComeBackFromTheirWorkbook_data() {
    QTest::addColumn<int>("which");
    QTest::newRow("the sample week") << 0;
    QTest::newRow("every style") << 1;
}

// Work file to workbook to work file keeps all both hold.
void TestSheetReader::tablesComeBackFromTheirWorkbook() {
    QFETCH(int, which);
    // The expected table stays in memory and is never saved as a work file, so any difference
    // found comes from the workbook writer or its reader.
    const Timetable written = which == 0 ? sampleWeek() : styledTable();
    const SheetTables read = WorkbookReader::read(workbookOf({{written, QStringLiteral("semana")}}),
                                                  WorkbookReader::Xlsx);
    QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
    QCOMPARE(read.tables.size(), std::size_t(1));
    QCOMPARE(read.tables[0].name, std::string("semana"));
    compareTables(read.tables[0].table, written);
}

// Our writer keeps a width in characters of the sheet's default font; the reader must undo
// exactly that for every width a table's column can have.
void TestSheetReader::everyWidthAndHeightComesBack() {
    std::vector<std::pair<Timetable, QString>> tables;
    // Each table takes the next MaxColumns widths: the first holds 1, 2, 3 and so on, and the next
    // starts at 1 + MaxColumns. Together they reach every width up to TableAreaWidth.
    for (int first = 1; first <= TableAreaWidth; first += MaxColumns) {
        Timetable table;
        table.createTimetable(MaxColumns, MaxRows, Black, 1);
        int left = 1;
        for (int column = 0; column < MaxColumns; ++column) {
            // The last table may run past the limit, and its remaining columns then repeat the
            // widest width.
            const int width = std::min(first + column, TableAreaWidth);
            int top = 1;
            for (int row = 0; row < MaxRows; ++row) {
                // The remainder plus one stays between 1 and TableAreaHeight. For the first
                // table's first column, row 0 gives 1 + 1 = 2 and row 1 gives 1 + 2 = 3. Only
                // column 0 uses this value.
                const int height = std::min(1 + (first + column * MaxRows + row) % TableAreaHeight,
                                            TableAreaHeight);
                Cell& cell = table.cellAt(column, row);
                cell.left = left;
                cell.right = left + width;
                // A cell's right edge is the next cell's left edge, so the width is the plain
                // difference of the two, with nothing added.
                cell.top = top;
                // Cells of one row must share their bottom edge. Column 0 sets it, and for the
                // others adding the difference to top lands on column 0's bottom. Column 0
                // therefore has to be filled first.
                cell.bottom = top + (column == 0 ? height : table.cellAt(0, row).bottom - top);
                top = cell.bottom;
            }
            left += width;
        }
        // Numbering by the first width keeps the sheet names distinct: w1, then w followed by 1 +
        // MaxColumns.
        tables.emplace_back(table, QStringLiteral("w%1").arg(first));
    }
    const SheetTables read = WorkbookReader::read(workbookOf(tables), WorkbookReader::Xlsx);
    QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
    QCOMPARE(read.tables.size(), tables.size());
    for (std::size_t i = 0; i < tables.size(); ++i)
        for (std::size_t cell = 0; cell < tables[i].first.cells().size(); ++cell) {
            const Cell& got = read.tables[i].table.cells()[cell];
            const Cell& wanted = tables[i].first.cells()[cell];
            // Compared by hand so that a failure states both sizes in pixels instead of two bare
            // numbers. Positions are not looked at here.
            if (got.right - got.left != wanted.right - wanted.left ||
                got.bottom - got.top != wanted.bottom - wanted.top)
                QFAIL(qPrintable(QStringLiteral("%1 × %2 came back as %3 × %4")
                                     .arg(wanted.right - wanted.left)
                                     .arg(wanted.bottom - wanted.top)
                                     .arg(got.right - got.left)
                                     .arg(got.bottom - got.top)));
        }
}

// Workbook to tables to workbook to tables gives the same tables.
void TestSheetReader::workbookThroughTablesKeepsItsTables() {
    // The first reading is the reference. Sizes have already become whole pixels and numbers have
    // become text by then, so a second trip through a workbook has nothing left to round or
    // convert.
    const SheetTables first = readFile(fixture("escuela-calc.xlsx"));
    QVERIFY2(first.problem.isEmpty(), qPrintable(first.problem));
    std::vector<std::pair<Timetable, QString>> tables;
    for (const SheetTable& table : first.tables)
        tables.emplace_back(table.table, QString::fromStdString(table.name));
    const SheetTables second = WorkbookReader::read(workbookOf(tables), WorkbookReader::Xlsx);
    QVERIFY2(second.problem.isEmpty(), qPrintable(second.problem));
    QCOMPARE(second.tables.size(), first.tables.size());
    for (std::size_t i = 0; i < first.tables.size(); ++i) {
        QCOMPARE(second.tables[i].name, first.tables[i].name);
        compareTables(second.tables[i].table, first.tables[i].table);
    }
}

// Only what differs between the programs is a column here: the width of the "Lunes" heading and
// the alignment read for the justified cell. In xlsx a character counts 7 pixels, so 20 of them
// make 140.
void TestSheetReader::otherProgramsWorkbooksReadWhole_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("headingWidth");
    QTest::addColumn<int>("justified");
    // 20 characters of the default font in xlsx; Calc's own ods keeps the length it drew. The
    // workbook reader takes no justified alignment from an ods file.
    QTest::newRow("LibreOffice's xlsx")
        << fixture("escuela-calc.xlsx") << 140 << int(AlignJustified);
    QTest::newRow("LibreOffice's ods") << fixture("escuela-calc.ods") << 187 << int(AlignLeft);
    QTest::newRow("openpyxl's xlsx")
        << fixture("escuela-openpyxl.xlsx") << 140 << int(AlignJustified);
}

// One school's workbook as three programs wrote it (tests/sheets/make-fixtures.sh).
void TestSheetReader::otherProgramsWorkbooksReadWhole() {
    QFETCH(QString, path);
    QFETCH(int, headingWidth);
    QFETCH(int, justified);
    const SheetTables read = readFile(path);
    QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
    QCOMPARE(read.tables.size(), std::size_t(2));
    QCOMPARE(read.tables[0].name, std::string("1A"));
    QCOMPARE(read.tables[1].name, std::string("1B"));
    // Only the row count is fixed, since the column count depends on whether the file carries the
    // formula checked further down.
    QCOMPARE(read.tables[0].table.rowCount(), 4);
    QCOMPARE(at(read, 1, 0, 0).text, std::string("Viernes"));
    QCOMPARE(at(read, 1, 1, 0).text, std::string("42"));

    const Cell& heading = at(read, 0, 1, 0);
    QCOMPARE(heading.text, std::string("Lunes"));
    QCOMPARE(heading.format.fontName, std::string("Arial"));
    QCOMPARE(heading.format.fontSize, 12);
    // Comparing the whole mask shows that bold is set and that no other style came with it.
    QCOMPARE(styleMask(heading), int(StyleBold));
    QCOMPARE(heading.format.textColor, rgb(255, 255, 255));
    QCOMPARE(heading.format.backColor, rgb(0x1F, 0x4E, 0x79));
    QCOMPARE(heading.alignment, AlignCenter);

    const Cell& maths = at(read, 0, 1, 1);
    // Cell texts are held in Windows-1252, so á is the single byte \xE1 although the files
    // themselves store Unicode.
    QCOMPARE(maths.text, std::string("Matem\xE1ticas"));
    QCOMPARE(maths.format.fontName, std::string("Times New Roman"));
    QCOMPARE(styleMask(maths), StyleItalic | StyleUnderline);
    const Cell& language = at(read, 0, 2, 1);
    QCOMPARE(styleMask(language), int(StyleStrikeOut));
    QCOMPARE(language.format.textColor, rgb(0xC0, 0, 0));
    QCOMPARE(language.alignment, AlignRight);
    QCOMPARE(at(read, 0, 1, 2).text, std::string("Recreo"));
    QCOMPARE(int(at(read, 0, 1, 2).alignment), justified);
    QCOMPARE(at(read, 0, 2, 2).text, std::string()); // the merged range's other cell

    // A table cell holds text, so dates and numbers must arrive as the sheet displays them: the
    // day written out, 3.50 with its final zero, and a quarter as 25%.
    QCOMPARE(at(read, 0, 0, 3).text, std::string("04/01/2027"));
    QCOMPARE(at(read, 0, 1, 3).text, std::string("3.50"));
    QCOMPARE(at(read, 0, 1, 3).alignment, AlignRight);
    QCOMPARE(at(read, 0, 2, 3).text, std::string("25%"));
    if (read.tables[0].table.columnCount() == 4) // the formula LibreOffice's files carry
        QCOMPARE(at(read, 0, 3, 3).text, std::string("7"));
    // The width in pixels is checked last, against the value each program's file is expected to
    // give.
    QCOMPARE(heading.right - heading.left, headingWidth);
}

void TestSheetReader::hostileWorkbooksAreRefused_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("reason");
    const QString openpyxl = QStringLiteral("import sys, openpyxl\nbook = openpyxl.Workbook()\n"
                                            "sheet = book.active\n");
    // One cell in the last row a sheet can have is enough: the size is counted from the first row
    // to the last one used, so the refusal names 1048576 rows for a single text.
    QTest::newRow("a million rows") << openpyxl + "sheet['A1048576'] = 'x'\nbook.save(sys.argv[1])"
                                    << "1 columnas y 1048576 filas";
    // BC is column 2 × 26 + 3 = 55, more than a table takes.
    QTest::newRow("too many columns") << openpyxl + "sheet['BC1'] = 'x'\nbook.save(sys.argv[1])"
                                      << "55 columnas y 1 filas";
    // openpyxl stores the formula but never calculates it, so there is no value to show and the
    // refusal has to name the cell.
    QTest::newRow("a formula without its result")
        << openpyxl + "sheet['B2'] = '=1+2'\nbook.save(sys.argv[1])"
        << "celda B2";
    // Repeated letters compress to a tiny file, so the size on disk gives no hint. The refusal
    // must come from what the entry expands to.
    QTest::newRow("a string of a hundred million characters")
        << "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
           "z.writestr('xl/sharedStrings.xml', '<sst><si><t>' + 'a' * 100000000 + "
           "'</t></si></sst>')\nz.close()"
        << "se expande";
    // It starts with the bytes that open a zip entry, so a check of the first four bytes alone
    // would let it through.
    QTest::newRow("not a zip") << "import sys\nopen(sys.argv[1], 'wb').write(b'PK\\x03\\x04' + "
                                  "b'\\x00' * 100)"
                               << "no es un paquete zip";
    // A sound zip without any workbook part: unpacking works, and the refusal comes from finding
    // no sheets.
    QTest::newRow("no workbook in it")
        << "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w')\n"
           "z.writestr('[Content_Types].xml', '<Types/>')\nz.close()"
        << "ninguna hoja";
}

// Refused with the reason, never a crash, a hang or a silent empty table.
void TestSheetReader::hostileWorkbooksAreRefused() {
    QFETCH(QString, script);
    QFETCH(QString, reason);
    const QString path = folder.filePath(QStringLiteral("hostil.xlsx"));
    // Every row uses this one name, so the file of the row before is removed first and can't be
    // read in its place.
    QFile::remove(path);
    // A script that fails, as the openpyxl ones do when it is missing, skips the row: without the
    // file there is nothing to test.
    if (!runPython(script, {path}))
        QSKIP("python3-openpyxl is not installed");
    const SheetTables read = readFile(path);
    // A refusal gives no tables at all, not the part read before the problem was found.
    QVERIFY(read.tables.empty());
    QVERIFY2(read.problem.contains(reason), qPrintable(read.problem));
}

// A text cut to what a cell holds, and letters Windows-1252 lacks, are said, naming the cell.
void TestSheetReader::changedTextsAreSaid() {
    // The second line starts with two Cyrillic letters of two bytes each in UTF-8. Windows-1252
    // has neither, so the four bytes become two question marks, one a letter and not one a byte.
    const QByteArray bytes = "uno," + QByteArray(300, 'x') + "\n\xD0\x93\xD0\xBE,dos\n";
    const SheetTables read = CsvReader::read(bytes.toStdString(), "clase");
    QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
    QCOMPARE(at(read, 0, 1, 0).text.size(), CellTextMax);
    QCOMPARE(at(read, 0, 0, 1).text, std::string("??"));
    // One warning for each changed cell, in reading order: B1 on the first line, then A2 on the
    // second. Neither is a problem, so the table is still given.
    QCOMPARE(read.warnings.size(), 2);
    QVERIFY2(read.warnings[0].contains(QStringLiteral("celda B1")), qPrintable(read.warnings[0]));
    QVERIFY2(read.warnings[1].contains(QStringLiteral("celda A2")), qPrintable(read.warnings[1]));
}

void TestSheetReader::shownNumbers_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("shown");
    QTest::newRow("general") << 3.5 << "General"
                             << "3.5";
    QTest::newRow("general whole") << 42.0 << "General"
                                   << "42";
    QTest::newRow("two decimals") << 3.14159 << "0.00"
                                  << "3.14";
    // The separator is a comma whatever the system's language, while month and day names further
    // down come out in Spanish.
    QTest::newRow("grouped") << 1234567.0 << "#,##0"
                             << "1,234,567";
    QTest::newRow("percent") << 0.25 << "0%"
                             << "25%";
    // Spreadsheet dates count days: 46388 is 1 January 2027, so 46391 is the 4th.
    QTest::newRow("date") << 46391.0 << "dd/mm/yyyy"
                          << "04/01/2027";
    // The fraction is the part of the day gone by: 0.5625 × 24 = 13.5 hours, or 13:30.
    QTest::newRow("time") << 0.5625 << "hh:mm"
                          << "13:30";
    QTest::newRow("month name") << 46391.0 << "d mmmm yyyy"
                                << "4 enero 2027";
    QTest::newRow("day name") << 46391.0 << "dddd"
                              << "lunes";
    // Quoted text is copied as it stands, so the d in "de" isn't taken for another day code.
    QTest::newRow("quoted text") << 46391.0 << "d \"de\" mmmm"
                                 << "4 de enero";
    // A format with a code that isn't known falls back to the plain number: 7, not 7.0.
    QTest::newRow("unknown code") << 7.0 << "[Red]0.0"
                                  << "7";
}

void TestSheetReader::shownNumbers() {
    QFETCH(double, value);
    QFETCH(QString, format);
    QFETCH(QString, shown);
    QCOMPARE(QString::fromStdString(shownNumber(value, format.toStdString())), shown);
}

void TestSheetReader::csv_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("firstRow");
    QTest::addColumn<int>("rows");
    QTest::newRow("commas") << QByteArray("Lunes,Martes\nMates,Lengua\n")
                            << QStringList{"Lunes", "Martes"} << 2;
    // With a semicolon in use, the comma in 3,5 belongs to the number. Splitting there as well
    // would make the second row three fields wide and break the column count of 2.
    QTest::newRow("semicolons keep decimal commas")
        << QByteArray("Hora;Nota\n9:00;3,5\n") << QStringList{"Hora", "Nota"} << 2;
    // Inside quotes a comma is text and a doubled quote stands for one. The row ends at \r\n, and
    // no \r may stay in the last field.
    QTest::newRow("quoted delimiter and quote")
        << QByteArray("\"a,b\",\"dijo \"\"hola\"\"\"\r\nc,d\r\n")
        << QStringList{"a,b", "dijo \"hola\""} << 2;
    // The mark must not end up in front of "uno", and a last line without a line break still
    // counts as a row.
    QTest::newRow("byte order mark")
        << QByteArray("\xEF\xBB\xBFuno,dos") << QStringList{"uno", "dos"} << 1;
    // A row of nothing but delimiters and a blank line are both empty, so 3 lines leave 1 row.
    QTest::newRow("trailing empty rows") << QByteArray("x,y\n,\n\n") << QStringList{"x", "y"} << 1;
}

void TestSheetReader::csv() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, firstRow);
    QFETCH(int, rows);
    const SheetTables read = CsvReader::read(bytes.toStdString(), "semana");
    QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
    QCOMPARE(read.tables.size(), std::size_t(1));
    QCOMPARE(read.tables[0].table.rowCount(), rows);
    // The expected first row also gives the width, so a stray extra column fails even when the
    // texts match.
    QCOMPARE(read.tables[0].table.columnCount(), firstRow.size());
    for (int column = 0; column < firstRow.size(); ++column)
        QCOMPARE(QString::fromStdString(at(read, 0, column, 0).text), firstRow[column]);
}

void TestSheetReader::csvTooLarge() {
    // 60 commas separate 61 fields, the last of them holding the x, so the count in the message
    // includes the empty ones.
    QByteArray wide(60, ',');
    wide += "x\n";
    const SheetTables read = CsvReader::read(wide.toStdString(), "ancha");
    QVERIFY(read.tables.empty());
    QVERIFY2(read.problem.contains(QStringLiteral("61 columnas")), qPrintable(read.problem));
}

QTEST_GUILESS_MAIN(TestSheetReader)
#include "tst_export_sheetreader.moc"
