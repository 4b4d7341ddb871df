#include "document/workfileio.h"
#include "support.h"
#include "ui/commandids.h"
#include "ui/mainwindow.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace quelvara;
using testsupport::fileBytes;

namespace {

// A table with text, colours and styles, saved as "semana.log" in `folder`.
void saveSample(const QString& folder) {
    Timetable table;
    table.createTimetable(6, 4, rgb(0, 0, 128), 3);
    table.cellAt(0, 0).text = "Lunes";
    table.cellAt(1, 0).text = "Matem\xE1ticas y lengua";
    table.cellAt(1, 0).format.backColor = rgb(255, 220, 0);
    table.cellAt(2, 1).format.bold = 1;
    table.cellAt(2, 1).format.fontName = "Arial";
    table.cellAt(2, 1).format.fontSize = 18;
    table.cellAt(2, 1).text = "Recreo";
    table.cellAt(5, 3).alignment = AlignRight;
    table.cellAt(5, 3).text = "Fin";
    QVERIFY(saveWorkFile(QFile::encodeName(folder + "/semana.log").toStdString(), table).ok());
}

struct Run {
    int code = -1;
    QByteArray out;
    QByteArray err;
};

Run exporter(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(QUELVARA_EXPORT_PATH), arguments);
    Run run;
    if (!process.waitForFinished(60000))
        return run;
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace

class ExportCliTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        saveSample(dir.path());
    }

    // Byte for byte what the menu command writes right after "Leer" of the same file.
    void bitmapIsTheMenuCommands() {
        const QString work = dir.filePath("semana.log");
        const Run run = exporter({work, dir.filePath("cli.bmp")});
        QCOMPARE(run.code, 0);
        QVERIFY(run.out.isEmpty());
        QVERIFY(run.err.isEmpty());

        MainWindow window(dir.path() + QLatin1Char('/'));
        window.fileNamePrompt = [](QWidget*, EditorCore& core) {
            core.setWorkName("semana");
            return true;
        };
        QStringList messages;
        window.message = [&messages](QWidget*, const QString& text) { messages << text; };
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        window.onCommand(ReadCommand);
        window.onCommand(ExportCommand);
        QDir::setCurrent(previous);
        QCOMPARE(messages, QStringList{QStringLiteral("Exportado a bitmap cortado ..")});

        const QByteArray menu = fileBytes(dir.filePath("semana.bmp"));
        QVERIFY(menu.size() > 54);
        QCOMPARE(fileBytes(dir.filePath("cli.bmp")), menu);
    }

    void pngHoldsTheSamePixels() {
        const Run run = exporter({dir.filePath("semana.log"), dir.filePath("cli.png")});
        QCOMPARE(run.code, 0);
        QVERIFY(run.err.isEmpty());
        QVERIFY(exporter({dir.filePath("semana.log"), dir.filePath("same.bmp")}).code == 0);
        const QImage png = QImage(dir.filePath("cli.png")).convertToFormat(QImage::Format_RGB32);
        const QImage bmp = QImage(dir.filePath("same.bmp")).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!bmp.isNull());
        QCOMPARE(png.size(), QSize(6 * 163 + 1 + 2, 4 * 132 + 1 + 2));
        QCOMPARE(png, bmp);
    }

    void pdfIsOneA4LandscapePage() {
        const Run run = exporter({dir.filePath("semana.log"), dir.filePath("cli.pdf")});
        QCOMPARE(run.code, 0);
        QVERIFY(run.err.isEmpty());
        const QByteArray pdf = fileBytes(dir.filePath("cli.pdf"));
        QVERIFY(pdf.startsWith("%PDF-"));
        QCOMPARE(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") +
                     pdf.count("/Type /Page "),
                 qsizetype(1));
        // A4 is 842 x 595 points; landscape puts the long side across.
        const qsizetype box = pdf.indexOf("/MediaBox");
        QVERIFY(box > 0);
        const QList<QByteArray> numbers =
            pdf.mid(box, 60).split('[').value(1).split(']').value(0).simplified().split(' ');
        QCOMPARE(numbers.size(), qsizetype(4));
        QCOMPARE(qRound(numbers[2].toDouble()), 842);
        QCOMPARE(qRound(numbers[3].toDouble()), 595);
    }

    void failuresSayWhyInOneLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        const QString work = dir.filePath("semana.log");
        QFile empty(dir.filePath("empty.log"));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        QFile blocker(dir.filePath("plain"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QTest::newRow("no arguments") << QStringList{} << 2;
        QTest::newRow("three arguments") << QStringList{work, "a.bmp", "b.bmp"} << 2;
        QTest::newRow("unknown output") << QStringList{work, dir.filePath("x.jpg")} << 2;
        QTest::newRow("missing work file")
            << QStringList{dir.filePath("nada.log"), dir.filePath("x.bmp")} << 3;
        QTest::newRow("empty work file")
            << QStringList{dir.filePath("empty.log"), dir.filePath("x.bmp")} << 4;
        QTest::newRow("bitmap in no folder") << QStringList{work, dir.filePath("plain/x.bmp")} << 5;
        QTest::newRow("pdf in no folder") << QStringList{work, dir.filePath("plain/x.pdf")} << 5;
    }

    void failuresSayWhyInOneLine() {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        const Run run = exporter(arguments);
        QCOMPARE(run.code, code);
        QVERIFY(run.out.isEmpty());
        QVERIFY(run.err.startsWith("quelvara-export: "));
        QCOMPARE(run.err.count('\n'), qsizetype(1));
        QVERIFY(run.err.endsWith('\n'));
    }

    void helpExplains() {
        const Run run = exporter({QStringLiteral("--help")});
        QCOMPARE(run.code, 0);
        QVERIFY(run.err.isEmpty());
        QVERIFY(run.out.contains("quelvara-export FICHERO.log"));
        QVERIFY(run.out.contains(".pdf"));
    }
};

QTEST_MAIN(ExportCliTest)
#include "tst_export_cli.moc"
