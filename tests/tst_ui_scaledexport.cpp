// The bitmap "Exportar a Bitmap Cortado" writes, and the colours the capture reads, are the
// exporter's whatever the screen's scale. The toolkit's scale is fixed for a process, so each
// scale runs this program again as a child that reads and exports the work file.

#include "document/workfileio.h"
#include "draw/colorconv.h"
#include "draw/fontsetup.h"
#include "editor/cellcommands.h"
#include "files/filesystem.h"
#include "support.h"
#include "ui/commandids.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace quelvara;

namespace {

// Marks a child run. main() takes that path only with exactly two arguments, this flag and the
// folder to read, so the parent has to pass both.
const char* const ChildFlag = "--read-and-export";

// Texts in several faces, sizes and styles: the pixels that differ are in text edges.
Timetable textTable() {
    Timetable table = testsupport::namedTable(4, 3);
    const char* const faces[] = {"Arial", "Times New Roman", "Courier New", "Tahoma"};
    int i = 0;
    // The cycles have different lengths (4 faces, 5 sizes, 2 weights, 3 for italics), so
    // neighbouring cells mix them differently. With i = 7 the cell is Tahoma, size 8 + 3 * 2 = 14,
    // bold and upright.
    for (const Cell& cell : table.cells()) {
        CellFormat& format = table.cellAt(cell.column, cell.row).format;
        format.fontName = faces[i % 4];
        format.fontSize = static_cast<std::int16_t>(8 + 3 * (i % 5));
        format.bold = i % 2;
        format.italic = i % 3 == 0 ? 1 : 0;
        format.backColor = rgb(255, 255, 200);
        format.textColor = rgb(20, 40, 160);
        // The counter moves on here, in the last statement, so the format lines above all use the
        // number that ends up in this cell's text.
        table.cellAt(cell.column, cell.row).text = "Lengua y Matematicas " + std::to_string(i++);
    }
    return table;
}

// In the child: Leer "semana" from `folder`, Exportar into the working folder, and write every
// colour the capture reads over the bitmap's area as "captured.png".
int readAndExport(const QString& folder) {
    installFontSubstitutions();
    MainWindow window(folder + QLatin1Char('/'));
    // Both commands get their file name from this hook, so the read takes semana.log and the
    // export gives semana.bmp.
    window.fileNamePrompt = [](QWidget*, EditorCore& core) {
        core.setWorkName("semana");
        return true;
    };
    QStringList messages;
    window.message = [&messages](QWidget*, const QString& text) { messages << text; };
    window.show();
    // The codes 10, 11 and 12 become the child's exit code and tell the parent which step failed:
    // showing the window, the two commands, or saving the colours.
    if (!QTest::qWaitForWindowExposed(&window))
        return 10;
    window.onCommand(ReadCommand);
    window.onCommand(ExportCommand);
    // Comparing the whole list also proves that the read said nothing, as a complaint from it
    // would be a second entry.
    if (messages != QStringList{QStringLiteral("Exportado a bitmap cortado ..")})
        return 11;
    // Relative names land in the working folder the parent chose. If the bitmap does not load, its
    // size is empty, the loops do nothing and saving the null image fails with 12.
    const QImage bitmap(QStringLiteral("semana.bmp"));
    QImage captured(bitmap.size(), QImage::Format_RGB32);
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            // The colour is asked for at the bitmap's own coordinates, unscaled, and comes back
            // through the core's capturedColor, so it is copied out before the next pixel.
            captureColor(window.core(), QPoint(x, y));
            captured.setPixel(x, y, toQRgb(window.core().capturedColor));
        }
    }
    return captured.save(QStringLiteral("captured.png")) ? 0 : 12;
}

} // namespace

// The parent's side: one work file and one reference bitmap are made once, and each scale's child
// is compared with them.
class ScaledExportTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(work.isValid() && expected.isValid());
        // The child answers its prompt with "semana", so the file needs this name inside the
        // folder handed over.
        const std::string log = (work.path() + QStringLiteral("/semana.log")).toStdString();
        QVERIFY(saveWorkFile(systemFileSystem(), log, textTable()).ok());
        QProcess exporter;
        exporter.start(QStringLiteral(QUELVARA_EXPORT_PATH),
                       {QString::fromStdString(log), expected.filePath(QStringLiteral("x.bmp"))});
        QVERIFY(exporter.waitForFinished(60000));
        QCOMPARE(exporter.exitCode(), 0);
        QFile file(expected.filePath(QStringLiteral("x.bmp")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        exported = file.readAll();
        // A reference that was empty or only a header could match an equally broken export, so a
        // minimum size is asked for first.
        QVERIFY(exported.size() > 30000);
    }

    void exportedBitmapIgnoresTheScreenScale_data() {
        QTest::addColumn<QByteArray>("scale");
        QTest::newRow("1x") << QByteArray("1");
        QTest::newRow("1.5x") << QByteArray("1.5");
        QTest::newRow("2x") << QByteArray("2");
    }
    void exportedBitmapIgnoresTheScreenScale() {
        QFETCH(QByteArray, scale);
        QTemporaryDir out;
        QProcess child;
        // The child keeps the parent's environment and gets the scale on top. It is set before the
        // start because Qt reads it while the application object is set up.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(scale));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        child.setWorkingDirectory(out.path());
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(ChildFlag), work.path()});
        QVERIFY(child.waitForFinished(120000));
        QVERIFY2(child.exitCode() == 0, child.readAllStandardError().constData());

        QFile file(out.filePath(QStringLiteral("semana.bmp")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == exported);
        const QImage captured(out.filePath(QStringLiteral("captured.png")));
        // The PNG and BMP readers may choose different pixel formats, so both images are brought
        // to RGB32 and only colours can differ.
        QCOMPARE(captured.convertToFormat(QImage::Format_RGB32),
                 QImage::fromData(exported).convertToFormat(QImage::Format_RGB32));
    }

private:
    QTemporaryDir work;
    QTemporaryDir expected;
    QByteArray exported;
};

int main(int argc, char** argv) {
    // Checked before the test runner sees the arguments, since qExec would try to read the flag as
    // one of its own options.
    if (argc == 3 && qstrcmp(argv[1], ChildFlag) == 0) {
        QStandardPaths::setTestModeEnabled(true);
        QApplication app(argc, argv);
        return readAndExport(QString::fromLocal8Bit(argv[2]));
    }
    QApplication app(argc, argv);
    ScaledExportTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ui_scaledexport.moc"
