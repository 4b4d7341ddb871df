/*
 * Checks the spreadsheet, CSV and work-file outputs by making them and reading them back with
 * other means. initTestCase saves three work files that several tests hand to the exporter
 * program, while other tests call SheetBook, SheetNames or CsvWriter directly. Workbooks go
 * through a Python script to JSON, which compareSheet and compareCell hold against the tables they
 * came from. The test functions share one temporary directory, so those that reuse a name in it
 * clear the old output first.
 */
#include "document/windows1252.h"
#include "document/workfile.h"
#include "document/workfileio.h"
#include "export/csvwriter.h"
#include "export/sheetbook.h"
#include "export/sheetnames.h"
#include "files/filesystem.h"
#include "support.h"
#include "tools/sampleweek.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <sys/stat.h>

using namespace quelvara;
using testsupport::fileBytes;

namespace {

// Every style, alignment and kind of colour a cell can hold, on thick navy lines.
Timetable styledTable(int thickness) {
    // The second row holds the values that need a decision when written: NoColor, DefaultColor as
    // background and as text colour, an alignment of 0 and a bold flag of 2. The third holds texts
    // that are awkward to store: quotes with a line break, bytes above ASCII and one that looks
    // like a formula.
    Timetable table;
    table.createTimetable(5, 3, rgb(0, 0, 128), thickness);
    const auto set = [&table](int column, int row, const char* text, auto&& change) {
        Cell& cell = table.cellAt(column, row);
        cell.text = text;
        change(cell);
    };
    set(0, 0, "Izquierda", [](Cell& c) { c.format.bold = 1; });
    set(1, 0, "Derecha", [](Cell& c) {
        c.alignment = AlignRight;
        c.format.italic = 1;
        c.format.backColor = rgb(255, 220, 0);
    });
    set(2, 0, "Centro", [](Cell& c) {
        c.alignment = AlignCenter;
        c.format.underline = 1;
        c.format.textColor = rgb(200, 0, 0);
    });
    set(3, 0, "Justificado y largo", [](Cell& c) {
        c.alignment = AlignJustified;
        c.format.strikeOut = 1;
        c.format.fontName = "Courier New";
        c.format.fontSize = 6;
    });
    set(4, 0, "Todo", [](Cell& c) {
        c.format.bold = c.format.italic = c.format.underline = c.format.strikeOut = 1;
        // Leading is set here, but compareCell has no check for it.
        c.format.leading = 1;
        c.format.fontName = "Arial";
        c.format.fontSize = 18;
    });
    set(0, 1, "Sin fondo", [](Cell& c) { c.format.backColor = NoColor; });
    set(1, 1, "Fondo de l\xEDnea", [](Cell& c) { c.format.backColor = DefaultColor; });
    set(2, 1, "Letra por defecto", [](Cell& c) { c.format.textColor = DefaultColor; });
    set(3, 1, "Sin alinear", [](Cell& c) { c.alignment = 0; });
    set(4, 1, "Negrita=2", [](Cell& c) { c.format.bold = 2; });
    set(0, 2, "Coma, \"comillas\"\r\nsalto", [](Cell&) {});
    set(1, 2, "\x80 \x81 \xE1\xE9\xED\xF3\xFA\xF1", [](Cell&) {});
    set(2, 2, "=1+1", [](Cell&) {});
    return table;
}

Timetable sampleWeek() {
    Timetable week;
    week.createTimetable(SampleColumns, SampleRows, Black, 1);
    fillSampleWeek(week);
    return week;
}

QString utf8Of(const std::string& stored) {
    // Cells store Windows-1252 bytes while the JSON holds Unicode, so texts and font names are
    // decoded before they are compared.
    return QString::fromStdU16String(decodeWindows1252(stored));
}

// Opaque alpha comes first, then red, green and blue as two digits each, in capitals: rgb(255,
// 220, 0) gives FFFFDC00.
QString argb(ColorRef color) {
    return QStringLiteral("FF%1%2%3")
        .arg(redOf(color), 2, 16, QLatin1Char('0'))
        .arg(greenOf(color), 2, 16, QLatin1Char('0'))
        .arg(blueOf(color), 2, 16, QLatin1Char('0'))
        .toUpper();
}

// What a spreadsheet shows for a stored width: the cell's pixels again.
int shownPixels(double width) {
    // With 7 pixels a character, floor(128 / 7) is 18. A stored width of 20 gives (5120 + 18) /
    // 256 × 7 = 140.49, which is cut to 140 pixels.
    return int(std::floor((256 * width + std::floor(128.0 / 7)) / 256 * 7));
}

// What openpyxl, a reader that shares nothing with the writer, reads from `xlsx`.
QJsonObject readBack(const QString& xlsx) {
    // On a timeout or a failed script the result has just an "error" entry with the script's
    // message. Callers check for it first, as otherwise missing values would fail later with no
    // reason given.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(QUELVARA_SHEET_DUMP), xlsx});
    if (!python.waitForFinished(120000) || python.exitCode() != 0)
        return {{"error", QString::fromUtf8(python.readAllStandardError())}};
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

struct Run {
    int code = -1;
    QByteArray err;
};

// No working directory is set, so callers pass full paths made with path(). The code stays -1 when
// the program doesn't end normally.
Run exporter(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(QUELVARA_EXPORT_PATH), arguments);
    Run run;
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
        run.code = process.exitCode();
    run.err = process.readAllStandardError();
    return run;
}

void compareCell(const QJsonObject& read, const Cell& cell, const Timetable& table) {
    const QString where = QStringLiteral("cell %1,%2").arg(cell.column).arg(cell.row);
    const QString text = utf8Of(cell.text);
    // A cell without text must have no value at all in the sheet, not an empty string.
    if (text.isEmpty())
        QVERIFY2(read["value"].isNull(), qPrintable(where));
    else
        QCOMPARE(read["value"].toString(), text);
    QCOMPARE(read["font"].toString(), utf8Of(cell.format.fontName));
    QCOMPARE(read["size"].toDouble(), double(cell.format.fontSize));
    // Only 1 turns a style on. The cell with bold = 2 is therefore expected to read back as not
    // bold.
    QCOMPARE(read["bold"].toBool(), cell.format.bold == 1);
    QCOMPARE(read["italic"].toBool(), cell.format.italic == 1);
    QCOMPARE(read["underline"].toString(),
             cell.format.underline == 1 ? QStringLiteral("single") : QString());
    QCOMPARE(read["strike"].toBool(), cell.format.strikeOut == 1);
    // A text colour left at its default is written as black, whereas a default background takes
    // the table's line colour.
    const ColorRef textColor =
        cell.format.textColor == DefaultColor ? Black : cell.format.textColor;
    QCOMPARE(read["color"].toString(), argb(textColor));
    const ColorRef back = cell.format.backColor;
    // NoColor must give no fill whatever, not a white one. Any other background is a solid fill,
    // and on the navy tables the default one reads FF000080.
    QCOMPARE(read["fill"].toString(), back == NoColor ? QString() : QStringLiteral("solid"));
    if (back != NoColor)
        QCOMPARE(read["fillColor"].toString(), argb(back == DefaultColor ? table.lineColor : back));
    static const QMap<int, QString> horizontal{{AlignLeft, "left"},
                                               {AlignRight, "right"},
                                               {AlignCenter, "center"},
                                               {AlignJustified, "justify"}};
    // An alignment of 0 isn't in the map, so value() gives an empty string: such a cell must carry
    // no horizontal alignment of its own.
    QVERIFY2(read["horizontal"].toString() == horizontal.value(cell.alignment), qPrintable(where));
    QCOMPARE(read["vertical"].toString(), QStringLiteral("top"));
    QVERIFY(read["wrap"].toBool());
    // Spreadsheets have named line styles instead of pixel widths: 1 is thin, 2 is medium and
    // anything else thick. The saved tables use all three.
    const QString style = table.lineThickness == 1   ? QStringLiteral("thin")
                          : table.lineThickness == 2 ? QStringLiteral("medium")
                                                     : QStringLiteral("thick");
    for (const QJsonValue side : read["borders"].toArray()) {
        QCOMPARE(side["style"].toString(), style);
        QCOMPARE(side["color"].toString(), argb(table.lineColor));
    }
}

void compareSheet(const QJsonObject& sheet, const Timetable& table) {
    const QJsonArray rows = sheet["cells"].toArray();
    QCOMPARE(rows.size(), qsizetype(table.rowCount()));
    for (const Cell& cell : table.cells()) {
        const QJsonArray row = rows[cell.row].toArray();
        QCOMPARE(row.size(), qsizetype(table.columnCount()));
        compareCell(row[cell.column].toObject(), cell, table);
        // A failed check returns from compareCell alone, so this stops the loop at the first bad
        // cell instead of repeating the failure for the rest.
        if (QTest::currentTestFailed())
            return;
    }
    for (int column = 0; column < table.columnCount(); ++column) {
        const Cell& cell = table.cellAt(column, 0);
        // The first row's cells stand for the column widths and the first column's for the row
        // heights. The JSON keys are column and row numbers from 0, as text.
        QCOMPARE(shownPixels(sheet["widths"][QString::number(column)].toDouble()),
                 cell.right - cell.left);
    }
    for (int row = 0; row < table.rowCount(); ++row) {
        const Cell& cell = table.cellAt(0, row);
        // Heights are stored in points, 72 to the inch, against 96 pixels, so 15 points make 20
        // pixels.
        QCOMPARE(qRound(sheet["heights"][QString::number(row)].toDouble() * 4 / 3),
                 cell.bottom - cell.top);
    }
}

} // namespace

class ExportSheetsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }

    // Goes through saveWorkFile, so the exporter is given files as the document code writes them.
    void save(const QString& name, const Timetable& table) {
        QVERIFY(saveWorkFile(systemFileSystem(), QFile::encodeName(path(name)).toStdString(), table)
                    .ok());
    }

private slots:
    // Qt Test calls this once before the other tests, and a failure here keeps them from running
    // on missing files.
    void initTestCase() {
        QVERIFY(dir.isValid());
        save("ejemplo.log", sampleWeek());
        save("estilos.log", styledTable(3));
        save("medias.log", styledTable(2));
    }

    // Several work files make one workbook, a sheet each in the order given, named by them,
    // and everything the cells hold reads back in a reader that shares nothing with ours.
    void workbookReadsBackWhole() {
        const Run run = exporter({path("ejemplo.log"), path("estilos.log"), path("medias.log"),
                                  "-o", path("horarios.xlsx")});
        QCOMPARE(run.code, 0);
        QVERIFY2(run.err.isEmpty(), run.err.constData());
        const QJsonObject book = readBack(path("horarios.xlsx"));
        QVERIFY2(!book.contains("error"), qPrintable(book["error"].toString()));
        // The workbook's title is the output's file name without its ending.
        QCOMPARE(book["title"].toString(), QStringLiteral("horarios"));
        const QJsonArray sheets = book["sheets"].toArray();
        QCOMPARE(sheets.size(), qsizetype(3));
        // Built again in memory instead of loaded from the files, so an error in reading the work
        // files would show as well. The order matches the arguments.
        const Timetable tables[] = {sampleWeek(), styledTable(3), styledTable(2)};
        const QString names[] = {"ejemplo", "estilos", "medias"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(sheets[i]["name"].toString(), names[i]);
            compareSheet(sheets[i].toObject(), tables[i]);
            if (QTest::currentTestFailed())
                return;
        }
    }

    // Every column width the editor can store, 1 to 980 pixels, and every row height up to the
    // table area's 530, come back as the same pixels.
    void everyWidthAndHeightKeepsItsPixels() {
        SheetBook book;
        // The loop header moves the widths on by one table, while the row loop below counts the
        // heights. It runs until both limits are passed, whichever takes more sheets.
        for (int first = 1, height = 1; first <= TableAreaWidth || height <= TableAreaHeight;
             first += MaxColumns - 4) {
            Timetable table;
            table.createTimetable(MaxColumns - 4, MaxRows, Black, 1);
            for (int column = 0; column < table.columnCount(); ++column) {
                // Only the first row's right edges and the first column's bottom edges are set, so
                // those are the cells the writer must take its sizes from.
                Cell& cell = table.cellAt(column, 0);
                cell.right = cell.left + std::min(first + column, TableAreaWidth);
            }
            for (int row = 0; row < table.rowCount(); ++row, ++height) {
                Cell& cell = table.cellAt(0, row);
                cell.bottom = cell.top + std::min(height, TableAreaHeight);
            }
            // Every sheet asks for the same name, and the book has to accept each of them.
            QVERIFY(book.addTable(table, QStringLiteral("Anchos")));
        }
        testsupport::writeBytes(path("anchos.xlsx"), book.finish());
        const QJsonObject read = readBack(path("anchos.xlsx"));
        QVERIFY2(!read.contains("error"), qPrintable(read["error"].toString()));
        // Both counters run on from sheet to sheet, in the order the tables were built, so each
        // stored size meets the number it was made from. Past the limit the expected size stays at
        // the cap.
        int width = 1;
        int height = 1;
        for (const QJsonValue sheet : read["sheets"].toArray()) {
            for (int column = 0; column < MaxColumns - 4; ++column, ++width) {
                const double stored = sheet["widths"][QString::number(column)].toDouble();
                QCOMPARE(shownPixels(stored), std::min(width, TableAreaWidth));
            }
            for (int row = 0; row < MaxRows; ++row, ++height) {
                const double points = sheet["heights"][QString::number(row)].toDouble();
                QCOMPARE(qRound(points * 4 / 3), std::min(height, TableAreaHeight));
            }
        }
        // Shows that the loop really covered all sizes. A workbook read back with too few sheets,
        // or none, would otherwise pass without a check.
        QVERIFY(width > TableAreaWidth && height > TableAreaHeight);
    }

    // A damaged work file's font name with control characters still gives a workbook that
    // opens; the characters its XML cannot carry are left out.
    void damagedFontNameStillOpens() {
        Timetable table;
        table.createTimetable(2, 1, Black, 1);
        // The literal is split because a is a hexadecimal digit: unsplit, \x1f would take it in as
        // part of the same character. The b below is kept apart for the same reason.
        table.cellAt(0, 0).format.fontName = "Ari\x02\x1f"
                                             "al";
        table.cellAt(1, 0).text = "a\x01"
                                  "b";
        SheetBook book;
        QVERIFY(book.addTable(table, QStringLiteral("Dañada")));
        testsupport::writeBytes(path("danada.xlsx"), book.finish());
        const QJsonObject read = readBack(path("danada.xlsx"));
        QVERIFY2(!read.contains("error"), qPrintable(read["error"].toString()));
        const QJsonArray cells = read["sheets"][0]["cells"][0].toArray();
        QCOMPARE(cells[0]["font"].toString(), QStringLiteral("Arial"));
        // Cell text differs from the font name: its control character has to survive the trip
        // instead of being dropped.
        QCOMPARE(cells[1]["value"].toString(), QStringLiteral("a\x01"
                                                              "b"));
    }

    void sheetNames_data() {
        QTest::addColumn<QStringList>("wanted");
        QTest::addColumn<QStringList>("given");
        QTest::newRow("plain") << QStringList{"1A", "Semana 2"} << QStringList{"1A", "Semana 2"};
        // Each forbidden character becomes one underscore, so the length stays the same: after the
        // x come ] : * ? and \, giving five.
        QTest::newRow("forbidden characters")
            << QStringList{"a/b", "[x]:*?\\"} << QStringList{"a_b", "_x_____"};
        // An apostrophe is replaced just at the start or end of a name. Inside, as in l'aula, it
        // stays.
        QTest::newRow("apostrophes")
            << QStringList{"'1A'", "l'aula"} << QStringList{"_1A_", "l'aula"};
        QTest::newRow("31 characters at most")
            << QStringList{QString(40, 'x'), QStringLiteral("ñ").repeated(31) + "z"}
            << QStringList{QString(31, 'x'), QStringLiteral("ñ").repeated(31)};
        // 30 letters and the emoji make 31 characters, though 32 UTF-16 units. The emoji is kept
        // whole and just the ! goes.
        QTest::newRow("a character outside the basic plane counts once")
            << QStringList{QString(30, 'x') + QStringLiteral("😀!")}
            << QStringList{QString(30, 'x') + QStringLiteral("😀")};
        // Names are compared without regard to case but keep the case they were given. The last
        // one asks for a name that "clase (2)" has already taken, so it gets a second number.
        QTest::newRow("twice, in any case")
            << QStringList{"Clase", "clase", "CLASE", "Clase (2)"}
            << QStringList{"Clase", "clase (2)", "CLASE (3)", "Clase (2) (2)"};
        // Room is made for the number before it is added: 27 letters and the 4 characters of "
        // (2)" make 31 again.
        QTest::newRow("twice when cut") << QStringList{QString(35, 'y'), QString(33, 'y')}
                                        << QStringList{QString(31, 'y'), QString(27, 'y') + " (2)"};
        QTest::newRow("empty") << QStringList{"", ""} << QStringList{"Hoja", "Hoja (2)"};
    }

    void sheetNames() {
        QFETCH(QStringList, wanted);
        QFETCH(QStringList, given);
        // One object serves the whole list because it remembers the names already taken, so the
        // order of the names decides which gets a number.
        SheetNames names;
        QStringList taken;
        for (const QString& name : wanted)
            taken << names.take(name);
        QCOMPARE(taken, given);
    }

    void csvHoldsTheTexts_data() {
        QTest::addColumn<QList<QByteArray>>("texts");
        QTest::addColumn<QByteArray>("csv");
        // An empty last cell still has its comma before it, so each row keeps both columns.
        QTest::newRow("plain and empty")
            << QList<QByteArray>{"Lunes", "", "9:00", ""} << QByteArray("Lunes,\r\n9:00,\r\n");
        // A comma, a quote or a line break calls for quotes, and inner quotes are doubled. Spaces
        // at the ends don't, and are kept.
        QTest::newRow("quoted only when needed")
            << QList<QByteArray>{"a,b", "dijo \"no\"", "dos\r\nl\xEDneas", " espacio "}
            << QByteArray("\"a,b\",\"dijo \"\"no\"\"\"\r\n\"dos\r\nl\xC3\xADneas\", espacio \r\n");
        // A semicolon needs no quotes. The output is UTF-8: \x80 becomes the three bytes of the
        // euro sign, and \x81, which has no letter in Windows-1252, becomes the control character
        // U+0081.
        QTest::newRow("a lone line feed or quote")
            << QList<QByteArray>{"a\nb", "\"", ";", "\x80\x81"}
            << QByteArray("\"a\nb\",\"\"\"\"\r\n;,\xE2\x82\xAC\xC2\x81\r\n");
    }

    void csvHoldsTheTexts() {
        QFETCH(QList<QByteArray>, texts);
        QFETCH(QByteArray, csv);
        Timetable table;
        table.createTimetable(2, 2, Black, 1);
        // Fills row by row: text 1 goes to column 1 of row 0, text 2 to column 0 of row 1.
        for (int i = 0; i < 4; ++i)
            table.cellAt(i % 2, i / 2).text = texts[i].toStdString();
        QCOMPARE(CsvWriter::tableText(table), csv);
    }

    // --format log copies tables into a folder as "Grabar" writes them: the same bytes, a
    // read-only file replaced, and nothing else left there.
    void workFileOutputIsGrabars() {
        const QString data = path("datos");
        QDir(data).removeRecursively();
        QVERIFY(QDir().mkpath(data));
        // An old file with other contents is put in the way and made read-only, so the test passes
        // only if the exporter replaces it. Opening it to write in place would be denied to an
        // ordinary user.
        testsupport::writeBytes(data + "/estilos.log", "viejo");
        QVERIFY(::chmod(QFile::encodeName(data + "/estilos.log").constData(), 0444) == 0);
        const Run run =
            exporter({path("ejemplo.log"), path("estilos.log"), "-d", data, "--format", "log"});
        QCOMPARE(run.code, 0);
        // Hidden files are listed as well, so a temporary file left over from the saving would
        // show.
        QCOMPARE(QDir(data).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"ejemplo.log", "estilos.log"}));
        // The expected bytes come from encoding the same table directly. The other file is
        // compared with its own input, so a copy must not change a byte.
        const std::vector<std::uint8_t> grabar = encodeWorkFile(styledTable(3));
        QCOMPARE(
            fileBytes(data + "/estilos.log"),
            QByteArray(reinterpret_cast<const char*>(grabar.data()), qsizetype(grabar.size())));
        QCOMPARE(fileBytes(data + "/ejemplo.log"), fileBytes(path("ejemplo.log")));
    }

    // The new outputs follow the same rules as the others.
    void outputs_data() {
        // "written" is relative to the test directory, and an empty one means that the row is
        // refused. CSV and work files hold one table each, so two inputs end in code 2.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("written");
        const QString week = path("ejemplo.log");
        const QString styles = path("estilos.log");
        QTest::newRow("csv") << QStringList{week, path("x.csv")} << 0 << "x.csv";
        QTest::newRow("xlsx in any case") << QStringList{week, path("x.XLSX")} << 0 << "x.XLSX";
        QTest::newRow("work file") << QStringList{styles, path("x.log")} << 0 << "x.log";
        QTest::newRow("several to csv") << QStringList{week, styles, path("x.csv")} << 2 << "";
        QTest::newRow("several to log")
            << QStringList{week, styles, "-o", path("x.log")} << 2 << "";
        // A scale makes no sense for a workbook, so giving one is refused and not ignored.
        QTest::newRow("scale of a workbook")
            << QStringList{week, path("x.xlsx"), "--scale", "2"} << 2 << "";
        QTest::newRow("-d xlsx") << QStringList{week, "-d", path("d"), "--format", "xlsx"} << 0
                                 << "d/ejemplo.xlsx";
        QTest::newRow("-d csv") << QStringList{week, "-d", path("d"), "--format", "csv"} << 0
                                << "d/ejemplo.csv";
    }

    void outputs() {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, written);
        // The folder and the files of earlier rows are cleared first, as otherwise an output left
        // by one row could satisfy the check of another.
        QDir(path("d")).removeRecursively();
        QVERIFY(QDir().mkpath(path("d")));
        for (const char* name : {"x.csv", "x.XLSX", "x.xlsx", "x.log"})
            QFile::remove(path(name));
        const Run run = exporter(arguments);
        QCOMPARE(run.code, code);
        // Standard error is empty exactly when the run succeeds: a refusal has to say something
        // and a success nothing.
        QCOMPARE(run.err.isEmpty(), code == 0);
        if (!written.isEmpty())
            QVERIFY(QFileInfo(path(written)).size() > 0);
        // The folder must stay empty unless the row writes into it, which also catches outputs put
        // in the wrong place.
        QCOMPARE(QDir(path("d")).isEmpty(), !written.startsWith("d/"));
    }

    // What an office opens: LibreOffice Calc takes the workbook and prints every sheet.
    void libreOfficeOpensTheWorkbook() {
        const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (office.isEmpty())
            QSKIP("LibreOffice (soffice) is not installed: the workbook was not opened in it");
        QCOMPARE(
            exporter({path("ejemplo.log"), path("estilos.log"), "-o", path("oficina.xlsx")}).code,
            0);
        QProcess process;
        // A profile of its own inside the test directory keeps the run apart from the user's
        // settings and from an office that is already open.
        process.start(office,
                      {"-env:UserInstallation=file://" + path("perfil"), "--headless",
                       "--convert-to", "pdf", "--outdir", path("pdf"), path("oficina.xlsx")});
        QVERIFY(process.waitForFinished(180000));
        QCOMPARE(process.exitCode(), 0);
        QProcess text;
        // The dash sends the text to standard output, where it can be searched without another
        // file.
        text.start(QStringLiteral("pdftotext"), {path("pdf/oficina.pdf"), "-"});
        QVERIFY(text.waitForFinished(60000));
        const QString shown = QString::fromUtf8(text.readAllStandardOutput());
        for (const char* cell : {"Miércoles", "Educación Física", "Recreo", "Justificado", "Todo"})
            QVERIFY2(shown.contains(QString::fromUtf8(cell)), cell);
    }
};

QTEST_MAIN(ExportSheetsTest)
#include "tst_export_sheets.moc"
