#include "document/timetable.h"
#include "document/workfileio.h"
#include "files/filesystem.h"
#include "printsupport.h"
#include "tools/sampleweek.h"
#include "ui/commandids.h"
#include "ui/mainwindow.h"

#include <QPrintDialog>
#include <QTemporaryDir>
#include <QtTest>

using namespace quelvara;
using namespace printsupport;

// With no printer installed (the print server named does not exist), the dialog offers a PDF
// file, named after the table, in the folder the editor was started from.
namespace {

QPrintDialog* printDialog(MainWindow& window) {
    // The offscreen platform gives no window the focus back when a dialog closes.
    if (!QTest::qWaitFor([&] { return !window.printCommand().dialog(); }))
        return nullptr;
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        return nullptr;
    QTest::keyClick(window.windowHandle(), Qt::Key_P, Qt::ControlModifier);
    return window.printCommand().dialog();
}

} // namespace

class PrintToFile : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    QString started;

private slots:
    void initTestCase() {
        QVERIFY(folder.isValid());
        Timetable week;
        week.createTimetable(SampleColumns, SampleRows, Black, 1);
        fillSampleWeek(week);
        QVERIFY(saveWorkFile(systemFileSystem(), folder.filePath("semana.log").toStdString(), week)
                    .ok());
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("inicio")));
        started = folder.filePath(QStringLiteral("inicio"));
        QVERIFY(QDir::setCurrent(started));
    }

    void proposesAFileAndPrintsToIt() {
        MainWindow window(folder.path() + QLatin1Char('/'));
        QStringList messages;
        window.message = [&messages](QWidget*, const QString& text) { messages << text; };
        window.fileNamePrompt = [](QWidget*, EditorCore& core) {
            core.setWorkName("semana");
            return true;
        };
        window.show();
        window.onCommand(ReadCommand);
        QPrintDialog* dialog = printDialog(window);
        QVERIFY(dialog);
        const QString proposed = started + QStringLiteral("/semana.pdf");
        QCOMPARE(dialog->printer()->outputFileName(), proposed);
        dialog->accept();
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
        const PdfFacts facts = pdfFacts(proposed);
        QCOMPARE(facts.pages, 1);
        QCOMPARE(facts.pageSize.toSize(), QSize(842, 595)); // A4 landscape
        QCOMPARE(facts.images, 0);

        // A file holds one copy of what it is given: the copies asked for are pages.
        dialog = printDialog(window);
        QVERIFY(dialog);
        const QString twice = started + QStringLiteral("/dos.pdf");
        dialog->printer()->setOutputFileName(twice);
        dialog->printer()->setCopyCount(2);
        dialog->done(QDialog::Accepted);
        QCOMPARE(pdfFacts(twice).pages, 2);

        // A file that can no longer be written by the time the job starts: one box, naming
        // the file and why, and no file.
        dialog = printDialog(window);
        QVERIFY(dialog);
        const QString unwritable = folder.filePath(QStringLiteral("no hay/semana.pdf"));
        dialog->printer()->setOutputFileName(unwritable);
        dialog->done(QDialog::Accepted);
        QCOMPARE(messages,
                 QStringList{QStringLiteral("No se pudo imprimir en el fichero %1:\r\nno existe "
                                            "la carpeta")
                                 .arg(unwritable)});
        QVERIFY(!QFile::exists(unwritable));
    }
};

QTEST_MAIN(PrintToFile)
#include "tst_ui_printtofile.moc"
