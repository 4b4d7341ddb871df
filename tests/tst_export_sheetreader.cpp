// Workbooks and CSV files read into tables.

#include "export/csvreader.h"
#include "export/sheetnumber.h"
#include "export/workbookreader.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace quelvara;

namespace {

std::string fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

// Runs a Python script with the system's interpreter, where openpyxl lives; false when missing.
bool runPython(const QString& script, const QStringList& arguments = {}) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral("-c"), script} + arguments);
    return python.waitForFinished(60000) && python.exitStatus() == QProcess::NormalExit &&
           python.exitCode() == 0;
}

const Cell& at(const SheetTables& read, std::size_t table, int column, int row) {
    return read.tables.at(table).table.cellAt(column, row);
}

} // namespace

class TestSheetReader : public QObject {
    Q_OBJECT

private slots:
    void openpyxlWorkbookReadsWhole();
    void shownNumbers_data();
    void shownNumbers();
    void csv_data();
    void csv();
    void csvTooLarge();

private:
    QTemporaryDir folder;
};

// openpyxl names its parts absolutely and keeps texts inline; both must reach the tables.
void TestSheetReader::openpyxlWorkbookReadsWhole() {
    const QString path = folder.filePath(QStringLiteral("openpyxl.xlsx"));
    const QString script = QStringLiteral(R"(
import sys, openpyxl
from openpyxl.styles import Font, PatternFill, Alignment
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "1A"
ws["A1"] = "Lunes"
ws["A1"].font = Font(name="Arial", size=12, bold=True, italic=True, underline="single", strike=True, color="FF0000")
ws["A1"].fill = PatternFill("solid", fgColor="00FF00")
ws["A1"].alignment = Alignment(horizontal="center")
ws["B2"] = 3.5
ws["C2"] = "Matemáticas"
ws.column_dimensions["A"].width = 20
ws.row_dimensions[1].height = 30
second = wb.create_sheet("1B")
second["A1"] = "Martes"
wb.save(sys.argv[1])
)");
    if (!runPython(script, {path}))
        QSKIP("python3-openpyxl is not installed");
    const SheetTables read = WorkbookReader::read(fileBytes(path), WorkbookReader::Xlsx);
    QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
    QCOMPARE(read.tables.size(), std::size_t(2));
    QCOMPARE(read.tables[0].name, std::string("1A"));
    QCOMPARE(read.tables[0].table.columnCount(), 3);
    QCOMPARE(read.tables[0].table.rowCount(), 2);
    const Cell& title = at(read, 0, 0, 0);
    QCOMPARE(title.text, std::string("Lunes"));
    QCOMPARE(title.format.fontName, std::string("Arial"));
    QCOMPARE(title.format.fontSize, 12);
    QCOMPARE(styleMask(title), StyleBold | StyleItalic | StyleUnderline | StyleStrikeOut);
    QCOMPARE(title.format.textColor, rgb(255, 0, 0));
    QCOMPARE(title.format.backColor, rgb(0, 255, 0));
    QCOMPARE(title.alignment, AlignCenter);
    QCOMPARE(title.bottom - title.top, 40); // 30 points
    QCOMPARE(at(read, 0, 1, 1).text, std::string("3.5"));
    QCOMPARE(at(read, 0, 1, 1).alignment, AlignRight);
    QCOMPARE(at(read, 0, 2, 1).text, std::string("Matem\xE1ticas"));
    QCOMPARE(at(read, 1, 0, 0).text, std::string("Martes"));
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
    QTest::newRow("grouped") << 1234567.0 << "#,##0"
                             << "1,234,567";
    QTest::newRow("percent") << 0.25 << "0%"
                             << "25%";
    QTest::newRow("date") << 46391.0 << "dd/mm/yyyy"
                          << "04/01/2027";
    QTest::newRow("time") << 0.5625 << "hh:mm"
                          << "13:30";
    QTest::newRow("month name") << 46391.0 << "d mmmm yyyy"
                                << "4 enero 2027";
    QTest::newRow("quoted text") << 46391.0 << "d \"de\" mmmm"
                                 << "4 de enero";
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
    QTest::newRow("semicolons keep decimal commas")
        << QByteArray("Hora;Nota\n9:00;3,5\n") << QStringList{"Hora", "Nota"} << 2;
    QTest::newRow("quoted delimiter and quote") << QByteArray("\"a,b\",\"dijo \"\"hola\"\"\"\r\n")
                                                << QStringList{"a,b", "dijo \"hola\""} << 1;
    QTest::newRow("byte order mark")
        << QByteArray("\xEF\xBB\xBFuno,dos") << QStringList{"uno", "dos"} << 1;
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
    QCOMPARE(read.tables[0].table.columnCount(), firstRow.size());
    for (int column = 0; column < firstRow.size(); ++column)
        QCOMPARE(QString::fromStdString(at(read, 0, column, 0).text), firstRow[column]);
}

void TestSheetReader::csvTooLarge() {
    QByteArray wide(60, ',');
    wide += "x\n";
    const SheetTables read = CsvReader::read(wide.toStdString(), "ancha");
    QVERIFY(read.tables.empty());
    QVERIFY2(read.problem.contains(QStringLiteral("61 columnas")), qPrintable(read.problem));
}

QTEST_GUILESS_MAIN(TestSheetReader)
#include "tst_export_sheetreader.moc"
