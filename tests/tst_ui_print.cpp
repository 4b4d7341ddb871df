#include "document/timetable.h"
#include "document/workfileio.h"
#include "files/filesystem.h"
#include "printsupport.h"
#include "support.h"
#include "tools/sampleweek.h"
#include "ui/commandids.h"
#include "ui/mainwindow.h"
#include "ui/messagebox/messagebox.h"

#include <QMessageBox>
#include <QPrintDialog>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace quelvara;
using namespace printsupport;

namespace {

// The editor on a folder holding the sample week as "semana", every box caught by the test.
struct Editor {
    explicit Editor(const QString& folder) : window(folder + QLatin1Char('/')) {
        window.fileNamePrompt = [](QWidget*, EditorCore& core) {
            core.setWorkName("semana");
            return true;
        };
        window.message = [this](QWidget*, const QString& text) { messages << text; };
        window.show();
        activate();
    }
    void read() { window.onCommand(ReadCommand); }
    // The offscreen platform gives no window the focus back when a dialog closes.
    void activate() {
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    void printKey() { QTest::keyClick(window.windowHandle(), Qt::Key_P, Qt::ControlModifier); }
    QPrintDialog* dialog() { return window.printCommand().dialog(); }

    MainWindow window;
    QStringList messages;
};

int openPrintDialogs() {
    int open = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        open += qobject_cast<QPrintDialog*>(widget) && widget->isVisible() ? 1 : 0;
    return open;
}

} // namespace

class PrintFromEditor : public QObject {
    Q_OBJECT

    QTemporaryDir folder;

private slots:
    void initTestCase() {
        QVERIFY(folder.isValid());
        Timetable week;
        week.createTimetable(SampleColumns, SampleRows, Black, 1);
        fillSampleWeek(week);
        QVERIFY(saveWorkFile(systemFileSystem(), folder.filePath("semana.log").toStdString(), week)
                    .ok());
        QProcess exporter;
        exporter.setWorkingDirectory(folder.path());
        exporter.start(QStringLiteral(QUELVARA_EXPORT_PATH), {"semana.log", "ref.pdf"});
        QVERIFY(exporter.waitForFinished(60000) && exporter.exitCode() == 0);
    }

    // Ctrl+P opens the dialog on the test queue; accepted, the page the exporter makes reaches
    // the printer, landscape, as vectors, and the editor says nothing.
    void printsThePageThePdfHas() {
        Editor editor(folder.path());
        editor.read();
        editor.printKey();
        QPrintDialog* dialog = editor.dialog();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->printer()->printerName(), TestQueue);
        const QStringList before = jobs();
        dialog->accept();
        const QString job = nextJob(before);
        QVERIFY(!job.isEmpty());
        QVERIFY(editor.messages.isEmpty());
        const PdfFacts facts = pdfFacts(job);
        QCOMPARE(facts.pages, 1);
        QVERIFY(facts.pageSize.width() > facts.pageSize.height());
        QCOMPARE(facts.images, 0);
        QVERIFY(facts.fonts > 0);
        QCOMPARE(facts.embeddedFonts, facts.fonts);
        QString seen;
        QVERIFY2(sameInkBox(renderedPage(job), renderedPage(folder.filePath("ref.pdf")), seen),
                 qPrintable(seen));
    }

    // What the dialog was given is what the next one shows, and the job gets it.
    void keepsTheChoicesForTheRun() {
        Editor editor(folder.path());
        editor.read();
        editor.printKey();
        QVERIFY(editor.dialog());
        auto* copies = editor.dialog()->findChild<QSpinBox*>(QStringLiteral("copies"));
        QVERIFY(copies);
        copies->setValue(2);
        QStringList before = jobs();
        editor.dialog()->accept();
        QString job = nextJob(before);
        QVERIFY(!job.isEmpty());
        QCOMPARE(copiesOf(job), 2);

        QTRY_VERIFY(!editor.dialog());
        editor.activate();
        editor.printKey();
        QVERIFY(editor.dialog());
        copies = editor.dialog()->findChild<QSpinBox*>(QStringLiteral("copies"));
        QCOMPARE(copies->value(), 2);
        before = jobs();
        editor.dialog()->accept();
        job = nextJob(before);
        QCOMPARE(copiesOf(job), 2);
    }

    void cancelledPrintsNothing() {
        Editor editor(folder.path());
        editor.read();
        editor.printKey();
        QVERIFY(editor.dialog());
        const QStringList before = jobs();
        editor.dialog()->reject();
        QVERIFY(noJobAfter(before));
        QVERIFY(editor.messages.isEmpty());
    }

    // No table, a box blocking the window, or a print dialog already open: Ctrl+P does nothing.
    void keyDoesNothingWhenItCannotPrint() {
        Editor editor(folder.path());
        editor.printKey();
        QVERIFY(!editor.dialog());
        QCOMPARE(openPrintDialogs(), 0);

        editor.read();
        editor.window.message = showMessage;
        bool tried = false;
        whenShown<QMessageBox>([&](QMessageBox& box) {
            editor.printKey();
            tried = true;
            box.accept();
        });
        showMessage(&editor.window, QStringLiteral("Caja"));
        QVERIFY(tried);
        QVERIFY(!editor.dialog());

        editor.activate();
        editor.printKey();
        QPrintDialog* first = editor.dialog();
        QVERIFY(first);
        editor.printKey();
        editor.window.printCommand().start();
        QCOMPARE(editor.dialog(), first);
        QCOMPARE(openPrintDialogs(), 1);
        first->reject();
    }

    // A paused printer is the print system's to queue: nothing is said, and the job comes out
    // once the printer goes on.
    void pausedPrinterKeepsTheJob() {
        Editor editor(folder.path());
        editor.read();
        QVERIFY(administer("cupsdisable", {TestQueue}));
        editor.printKey();
        QVERIFY(editor.dialog());
        const QStringList before = jobs();
        editor.dialog()->accept();
        const bool held = noJobAfter(before);
        QVERIFY(administer("cupsenable", {TestQueue}));
        QVERIFY(held);
        QVERIFY(editor.messages.isEmpty());
        QVERIFY(!nextJob(before).isEmpty());
    }

    // The queue refuses the job: one box names the printer and gives the system's reason.
    void refusedJobIsSaidOnce() {
        Editor editor(folder.path());
        editor.read();
        QVERIFY(administer("cupsreject", {TestQueue}));
        editor.printKey();
        QVERIFY(editor.dialog());
        editor.dialog()->accept();
        QVERIFY(administer("cupsaccept", {TestQueue}));
        QCOMPARE(editor.messages.size(), 1);
        QVERIFY2(editor.messages[0].startsWith(
                     QStringLiteral("No se pudo imprimir en la impresora quelvara-prueba:")) &&
                     editor.messages[0].contains(QStringLiteral("not accepting jobs")),
                 qPrintable(editor.messages[0]));
    }
};

QTEST_MAIN(PrintFromEditor)
#include "tst_ui_print.moc"
