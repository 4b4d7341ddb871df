/*
 * Runs the exporter as a separate process and checks its exit code, its two output streams and the
 * jobs that reach a CUPS queue. The work files and the reference PDF written in initTestCase are
 * shared by the later tests through one temporary folder. A printing test notes the known jobs
 * before its run, so that a new job, or the lack of one, can be told from those of earlier tests.
 * Tests that alter a queue or start a server put that right before they check anything, because a
 * failed check leaves the test at once.
 */
#include "document/timetable.h"
#include "document/workfileio.h"
#include "files/filesystem.h"
#include "printsupport.h"
#include "tools/sampleweek.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace quelvara;
using namespace printsupport;

namespace {

// The code stays -1 when the exporter did not finish or crashed, which matches none of the exit
// codes expected here, so such a run fails the test's comparison.
struct Run {
    int code = -1;
    QByteArray out;
    QByteArray err;
};

// The exporter in `folder`, against the test server unless `server` names another.
Run exporter(const QStringList& arguments, const QString& folder, const QString& server = {}) {
    QProcess process;
    // The tests pass bare names such as semana.log, which resolve against this folder.
    process.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With no server given, the child inherits whatever CUPS_SERVER the test itself was started
    // with.
    if (!server.isEmpty())
        environment.insert(QStringLiteral("CUPS_SERVER"), server);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QUELVARA_EXPORT_PATH), arguments);
    Run run;
    // Also false when the program could not be started. The second wait lets the killed process
    // end before its QProcess is destroyed, and the run goes back with code -1 and no output.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // After a crash exitCode() means nothing, so it is not passed on.
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

Timetable week() {
    Timetable table;
    table.createTimetable(SampleColumns, SampleRows, Black, 1);
    fillSampleWeek(table);
    return table;
}

// Tall and narrow: on a landscape page it is fitted by its height, unlike the week.
Timetable column() {
    Timetable table;
    table.createTimetable(2, 21, rgb(200, 0, 0), 2);
    // Gives the page some text, besides its lines, to be drawn with a font.
    table.cellAt(0, 0).text = "Hora";
    return table;
}

} // namespace

// The folder lives as long as the test object and is removed with it, so files written by one slot
// are there for the next.
class ExportPrint : public QObject {
    Q_OBJECT

    QTemporaryDir folder;

    QString path(const QString& name) const { return folder.filePath(name); }

private slots:
    // Qt Test runs this before the other slots, and if it fails they are not run.
    void initTestCase() {
        QVERIFY(folder.isValid());
        QVERIFY(saveWorkFile(systemFileSystem(), path("semana.log").toStdString(), week()).ok());
        QVERIFY(saveWorkFile(systemFileSystem(), path("columna.log").toStdString(), column()).ok());
        // Page 1 is the week and page 2 the column, the order in which printsWorkFilesAsOneJob
        // prints them, so the pages can be compared number by number.
        QCOMPARE(exporter({"semana.log", "columna.log", "-o", "ref.pdf"}, folder.path()).code, 0);
    }

    // One job, one page per work file in order, each where the exporter's own PDF has it, as
    // vectors with the fonts embedded.
    void printsWorkFilesAsOneJob() {
        const QStringList before = jobs();
        const Run run = exporter({"--print", "semana.log", "columna.log"}, folder.path());
        QCOMPARE(run.code, 0);
        QVERIFY2(run.out.isEmpty() && run.err.isEmpty(), run.err.constData());
        const QString job = nextJob(before);
        QVERIFY(!job.isEmpty());
        // The job list is taken afresh, now with the job just found, so a second job for the
        // second work file would show up here.
        QVERIFY(noJobAfter(jobs()));
        const PdfFacts facts = pdfFacts(job);
        QCOMPARE(facts.pages, 2);
        // An image would mean that a page was sent as pixels.
        QCOMPARE(facts.images, 0);
        // Needed for the next check, which would also hold with no fonts at all, as 0 equals 0.
        QVERIFY(facts.fonts > 0);
        QCOMPARE(facts.embeddedFonts, facts.fonts);
        for (int page = 1; page <= 2; ++page) {
            QString seen;
            QVERIFY2(sameInkBox(renderedPage(job, page), renderedPage(path("ref.pdf"), page), seen),
                     qPrintable(seen));
        }
    }

    void namedPrinterTakesTheCopies() {
        const QStringList before = jobs();
        const Run run = exporter({"--print", "--printer", TestQueue, "--copies", "3", "semana.log"},
                                 folder.path());
        QCOMPARE(run.code, 0);
        const QString job = nextJob(before);
        QVERIFY(!job.isEmpty());
        // One page but three copies: the count travels as a setting of the job. Repeating the page
        // in the document would give 3 here.
        QCOMPARE(pdfFacts(job).pages, 1);
        QCOMPARE(copiesOf(job), 3);
    }

    void listsPrintersWithTheDefaultMarked() {
        const Run run = exporter({"--list-printers"}, folder.path());
        QCOMPARE(run.code, 0);
        // The whole output is compared, so an additional queue or line would fail the test.
        QCOMPARE(run.out, TestQueue.toUtf8() + " (predeterminada)\n");
    }

    // A print server with no printer lists none, and that is no error.
    void listsNoPrinterOfAnEmptyServer() {
        QTemporaryDir empty;
        const QString script = QStringLiteral(QUELVARA_PRINT_SERVER_SCRIPT);
        QVERIFY(administer(script, {"start", empty.path()}));
        const QString server = empty.filePath(QStringLiteral("cups.sock"));
        // The new server starts out with the test queue, so that is deleted first to leave it with
        // none.
        QProcess remove;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("CUPS_SERVER"), server);
        remove.setProcessEnvironment(environment);
        remove.start(QStringLiteral("lpadmin"), {"-x", TestQueue});
        // Kept for later and not checked here: a failing QVERIFY would return at once and leave
        // the second server running.
        const bool removed = remove.waitForFinished(10000) && remove.exitCode() == 0;
        const Run run = exporter({"--list-printers"}, folder.path(), server);
        QVERIFY(administer(script, {"stop", empty.path()}));
        QVERIFY(removed);
        QCOMPARE(run.code, 0);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(run.err, QByteArray());
    }

    // Nothing is sent when the command is refused, whatever the reason.
    void refusals_data() {
        // Expected codes are 2 for a wrong command line, 3 for a work file that is missing, and 6
        // when the printer or the print system is the obstacle.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("says");
        // A socket path with no server behind it, for the rows that need the print system to be
        // out of reach.
        const QString none = QStringLiteral(QUELVARA_PRINT_SERVER_DIR "/none/cups.sock");
        QTest::newRow("with -o") << QStringList{"--print", "semana.log", "-o", "x.pdf"} << QString()
                                 << 2 << "--print no va con -o, -d ni --format";
        QTest::newRow("with -d") << QStringList{"--print", "semana.log", "-d", "."} << QString()
                                 << 2 << "--print no va con -o, -d ni --format";
        QTest::newRow("with --format") << QStringList{"--print", "semana.log", "--format", "pdf"}
                                       << QString() << 2 << "--print no va con -o, -d ni --format";
        QTest::newRow("copies alone") << QStringList{"--copies", "2", "semana.log", "x.pdf"}
                                      << QString() << 2 << "solo van con --print";
        QTest::newRow("no copies") << QStringList{"--print", "--copies", "0", "semana.log"}
                                   << QString() << 2 << "--copies va de 1 a 999: 0";
        QTest::newRow("no work file") << QStringList{"--print"} << QString() << 2
                                      << "se espera al menos un fichero de trabajo";
        // The first file is sound, so this also shows that nothing is printed before the whole
        // list has been read.
        QTest::newRow("missing work file")
            << QStringList{"--print", "semana.log", "nada.log"} << QString() << 3 << "nada.log";
        QTest::newRow("no such printer")
            << QStringList{"--print", "--printer", "ninguna", "semana.log"} << QString() << 6
            << "no existe la impresora ninguna: The printer or class does not exist.";
        // The expected text stops at the colon, leaving open the wording of the reason that
        // follows.
        QTest::newRow("no printer installed") << QStringList{"--print", "semana.log"} << none << 6
                                              << "no hay impresora predeterminada: ";
        QTest::newRow("no print system to list")
            << QStringList{"--list-printers"} << none << 6 << "no se pudo preguntar";
    }

    void refusals() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, server);
        QFETCH(int, code);
        QFETCH(QString, says);
        const QStringList before = jobs();
        const Run run = exporter(arguments, folder.path(), server);
        QCOMPARE(run.code, code);
        QVERIFY2(QString::fromUtf8(run.err).contains(says), run.err.constData());
        // One newline means one line of message, with no usage text or second complaint after it.
        QCOMPARE(run.err.count('\n'), 1);
        QVERIFY(run.out.isEmpty());
        QVERIFY(noJobAfter(before));
    }

    // The queue takes no jobs: the system's reason comes back, with the printer's name.
    void refusedJob() {
        QVERIFY(administer("cupsreject", {TestQueue}));
        const Run run = exporter({"--print", "semana.log"}, folder.path());
        // Reopens the queue before the checks, since a failed one would otherwise leave it
        // refusing the jobs of whatever prints next.
        QVERIFY(administer("cupsaccept", {TestQueue}));
        QCOMPARE(run.code, 6);
        QVERIFY2(run.err.contains("la impresora quelvara-prueba no aceptó el trabajo: ") &&
                     run.err.contains("not accepting jobs"),
                 run.err.constData());
    }
};

QTEST_GUILESS_MAIN(ExportPrint)
#include "tst_export_print.moc"
