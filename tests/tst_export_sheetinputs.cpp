// quelvara-export with spreadsheets among its inputs: a workbook's sheets into one file or one
// file each, work files the editor's Leer opens, and the refusals.

#include "document/workfileio.h"
#include "files/filesystem.h"
#include "support.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace quelvara;

namespace {

// The code stays -1 unless the program ends normally, so a failed start, a crash or a timeout
// can't pass for one of the exit codes the tests expect.
struct Run {
    int code = -1;
    QString err;
};

// Starts the exporter inside the given folder, so relative names such as "salida" or "x.pdf" land
// in the test's temporary directory. It waits up to 60 seconds, then takes whatever was written to
// standard error.
Run exporter(const QStringList& arguments, const QString& folder) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(QUELVARA_EXPORT_PATH), arguments);
    Run run;
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
        run.code = process.exitCode();
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QString fixture(const char* name) {
    return QStringLiteral(QUELVARA_SHEET_FIXTURES "/") + QLatin1String(name);
}

// Hidden files are listed too, so a temporary file left behind shows up, and sorting by name lets
// the result be compared with a fixed list.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class TestSheetInputs : public QObject {
    Q_OBJECT

private slots:
    void eachSheetItsOwnFile_data();
    void eachSheetItsOwnFile();
    void sheetsAsWorkFilesLeerOpens();
    void refusals_data();
    void refusals();
    void changedTextsAreWarnedOf();
};

void TestSheetInputs::eachSheetItsOwnFile_data() {
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("format");
    QTest::newRow("xlsx to pdf") << fixture("escuela-calc.xlsx") << "pdf";
    QTest::newRow("ods to png") << fixture("escuela-calc.ods") << "png";
    QTest::newRow("openpyxl's to csv") << fixture("escuela-openpyxl.xlsx") << "csv";
}

// -d gives one output a sheet, named by the sheet; into one PDF, a page a sheet.
void TestSheetInputs::eachSheetItsOwnFile() {
    QFETCH(QString, book);
    QFETCH(QString, format);
    QTemporaryDir folder;
    const Run run = exporter({book, "-d", "salida", "--format", format}, folder.path());
    QCOMPARE(run.code, 0);
    // A warning alone fails the row, even when the exit code is 0.
    QCOMPARE(run.err, QString());
    QCOMPARE(filesIn(folder.filePath("salida")), QStringList({"1A." + format, "1B." + format}));
    if (format == QLatin1String("csv"))
        QVERIFY(testsupport::fileBytes(folder.filePath("salida/1B.csv")).startsWith("Viernes,42"));
}

void TestSheetInputs::sheetsAsWorkFilesLeerOpens() {
    QTemporaryDir folder;
    const Run run =
        exporter({fixture("escuela-calc.ods"), "-d", "datos", "--format", "log"}, folder.path());
    QCOMPARE(run.code, 0);
    Timetable table;
    // The output goes back through loadWorkFile, so the exporter's file has to be one the document
    // code accepts, not merely one that exists.
    QCOMPARE(loadWorkFile(systemFileSystem(), folder.filePath("datos/1A.log").toStdString(), table),
             WorkFileRead::Read);
    QCOMPARE(table.columnCount(), 4);
    // Column comes before row: (1, 0) is the second cell of the first row and (0, 3) the first
    // cell of the fourth.
    QCOMPARE(table.cellAt(1, 0).text, std::string("Lunes"));
    QCOMPARE(table.cellAt(0, 3).text, std::string("04/01/2027"));
    // One PDF of every sheet of both books, in order.
    const Run both =
        exporter({fixture("escuela-calc.xlsx"), fixture("escuela-openpyxl.xlsx"), "-o", "todo.pdf"},
                 folder.path());
    QCOMPARE(both.code, 0);
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {folder.filePath("todo.pdf")});
    QVERIFY(info.waitForFinished(60000));
    // Two sheets from each book make 2 + 2 = 4 pages. Ending the pattern with the line break keeps
    // a count such as 40 from matching.
    QVERIFY(QString::fromUtf8(info.readAllStandardOutput())
                .contains(QRegularExpression(QStringLiteral("Pages: +4\n"))));
}

// Exit code 2 stands for a request that can't be met as asked, 3 for a missing input and 4 for an
// input that is there but can't be used. The relative names are files that refusals() makes in its
// folder, except falta.xlsx, which has to stay absent.
void TestSheetInputs::refusals_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("reason");
    QTest::newRow("two sheets to one picture")
        << QStringList{fixture("escuela-calc.xlsx"), "semana.bmp"} << 2 << "2 horarios no caben";
    QTest::newRow("no such workbook")
        << QStringList{"falta.xlsx", "x.pdf"} << 3 << "no existe el fichero falta.xlsx";
    QTest::newRow("a damaged workbook")
        << QStringList{"rota.xlsx", "-d", "o", "--format", "pdf"} << 4
        << "no se puede leer rota.xlsx: el fichero no es un paquete zip";
    QTest::newRow("a csv that is not a table")
        << QStringList{"ancha.csv", "x.pdf"} << 4 << "ocupa 60 columnas";
    QTest::newRow("a sheet name that names no file")
        << QStringList{"raro.xlsx", "-d", "o", "--format", "pdf"} << 4 << "la hoja «a/b»";
}

void TestSheetInputs::refusals() {
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    // 59 semicolons separate 60 fields, which is the column count the refusal has to give.
    testsupport::writeBytes(folder.filePath("ancha.csv"), QByteArray(59, ';') + "x\n");
    // A zip keeps its directory at the end, so the first 600 bytes of a good workbook begin like
    // one but can't be opened.
    testsupport::writeBytes(folder.filePath("rota.xlsx"),
                            testsupport::fileBytes(fixture("escuela-calc.xlsx")).left(600));
    // A sheet named as no spreadsheet program names one: only a damaged or made-up file has it.
    QProcess python;
    // The workbook is saved with the harmless title 'ab', then copied entry by entry into a new
    // zip while the name in xl/workbook.xml is changed to 'a/b'. The slash matters because -d
    // names each output after its sheet.
    python.start(
        "/usr/bin/python3",
        {"-c",
         "import sys, openpyxl, zipfile\n"
         "b = openpyxl.Workbook(); b.active.title = 'ab'; b.active['A1'] = 1\n"
         "b.save(sys.argv[1] + '.tmp')\n"
         "z = zipfile.ZipFile(sys.argv[1] + '.tmp'); o = zipfile.ZipFile(sys.argv[1], 'w')\n"
         "for i in z.infolist():\n"
         "    d = z.read(i.filename)\n"
         "    if i.filename == 'xl/workbook.xml': d = d.replace(b'name=\"ab\"', b'name=\"a/b\"')\n"
         "    o.writestr(i, d)\n"
         "o.close()",
         folder.filePath("raro.xlsx")});
    python.waitForFinished(60000);
    const Run run = exporter(arguments, folder.path());
    QCOMPARE(run.code, code);
    QVERIFY2(run.err.contains(reason), qPrintable(run.err));
    // Just the four inputs may remain, so a refusal that left a partial output file in the folder
    // fails here. The .tmp file is the script's first copy of the workbook.
    QCOMPARE(filesIn(folder.path()),
             QStringList({"ancha.csv", "raro.xlsx", "raro.xlsx.tmp", "rota.xlsx"}));
}

// A text too long for a cell is cut and said, and the output is still made.
void TestSheetInputs::changedTextsAreWarnedOf() {
    QTemporaryDir folder;
    // The second field of the first line is cell B1. Its 300 characters lose the last 27, leaving
    // the 273 checked below, and the sheet takes the name "clase" from the file.
    testsupport::writeBytes(folder.filePath("clase.csv"), "uno," + QByteArray(300, 'x') + "\n");
    const Run run = exporter({"clase.csv", "clase.log"}, folder.path());
    QCOMPARE(run.code, 0);
    QVERIFY2(run.err.contains(QStringLiteral("aviso: clase.csv: hoja «clase», celda B1: el texto "
                                             "tiene 300 caracteres y se corta a 273")),
             qPrintable(run.err));
    Timetable table;
    QCOMPARE(loadWorkFile(systemFileSystem(), folder.filePath("clase.log").toStdString(), table),
             WorkFileRead::Read);
    QCOMPARE(table.cellAt(1, 0).text, std::string(273, 'x'));
}

QTEST_GUILESS_MAIN(TestSheetInputs)
#include "tst_export_sheetinputs.moc"
