/*
 * Runs the exporter and the sample tool as child processes and judges them by exit code, by what
 * they print and by the files they leave. One temporary folder is filled with work files at the
 * start; tests name files in it through path(), pass them to exporter(), which goes through
 * start() and a shell, and read the results back as bytes, as images or with the poppler tools.
 * Data driven tests come in pairs: a slot ending in _data fills a table of rows and its partner
 * runs once per row. Outputs stay in the folder between tests, so a check on absence or on exact
 * folder contents depends on clearing old results first.
 */
#include "document/workfileio.h"
#include "files/filesystem.h"
#include "support.h"
#include "tools/sampleweek.h"
#include "ui/commandids.h"
#include "ui/mainwindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <climits>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quelvara;
using testsupport::fileBytes;

namespace {

using Arguments = QList<QByteArray>;

// A table with text, colours and styles.
Timetable sampleTable() {
    Timetable table;
    // Six columns by four rows, and cells are addressed column first, so (5, 3) below is the last
    // cell.
    table.createTimetable(6, 4, rgb(0, 0, 128), 3);
    table.cellAt(0, 0).text = "Lunes";
    // Cell text is single bytes, here 0xE1 for "á" in Latin-1, while the literals that tests look
    // for in PDF text are UTF-8.
    table.cellAt(1, 0).text = "Matem\xE1ticas y lengua";
    table.cellAt(1, 0).format.backColor = rgb(255, 220, 0);
    table.cellAt(2, 1).format.bold = 1;
    table.cellAt(2, 1).format.fontName = "Arial";
    table.cellAt(2, 1).format.fontSize = 18;
    table.cellAt(2, 1).text = "Recreo";
    table.cellAt(5, 3).alignment = AlignRight;
    // "Fin" marks this table: the sample week lacks it, so tests search a PDF for "Fin" or
    // "Miércoles" to learn which work file was drawn.
    table.cellAt(5, 3).text = "Fin";
    return table;
}

// Cell rectangles a hostile file may hold: edges near INT_MAX everywhere but the last cell,
// whose rectangle alone sizes the export.
Timetable overflowingTable() {
    Timetable table = sampleTable();
    // Row 1, columns 0 to 4. The last cell keeps its normal rectangle, so the export has its usual
    // size and the drawing itself has to cope with these edges, where adding more than 10 to left
    // already overflows an int.
    for (int column = 0; column < 5; ++column) {
        Cell& cell = table.cellAt(column, 1);
        cell.left = INT_MAX - 10;
        cell.right = INT_MAX;
        cell.top = INT_MAX - 3;
        cell.bottom = INT_MAX;
        // Columns 0, 2 and 4 are centred, 1 and 3 go to the right, so both alignments meet the
        // extreme edges.
        cell.alignment = column % 2 ? AlignRight : AlignCenter;
        cell.text = "Desbordado";
    }
    return table;
}

// Moves only the far edges of the last cell, which decide the size of the export. That gives tests
// a table that is too wide, just narrow enough, tiny or negative without touching any other cell.
Timetable withLastCell(int right, int bottom) {
    Timetable table = sampleTable();
    table.cellAt(5, 3).right = right;
    table.cellAt(5, 3).bottom = bottom;
    return table;
}

void save(const QByteArray& path, const Timetable& table) {
    // A failed QVERIFY here returns from save() alone. The failure is recorded, but the calling
    // test goes on to its next line.
    QVERIFY(saveWorkFile(systemFileSystem(), path.toStdString(), table).ok());
}

bool exists(const QByteArray& path) {
    // lstat looks at the name itself, so a link counts as existing even when its target is gone.
    // Any error, not just a missing name, reads as absent.
    struct stat status;
    return ::lstat(path.constData(), &status) == 0;
}

// Each argument as octal escapes, so the program gets exactly these bytes: QProcess would
// pass its QStrings as UTF-8.
QString shellWord(const QByteArray& bytes) {
    // The byte 0xE9 becomes \351 and "a" becomes \141, so the script is plain ASCII whatever the
    // argument holds. The double quotes keep the result one word even with spaces in it. Command
    // substitution drops trailing newlines, so an argument must not end in one.
    QString escaped;
    // The cast to an unsigned byte matters: where char is signed, 0xE9 would be -23 and give no
    // valid three-digit escape.
    for (const char byte : bytes)
        escaped += QStringLiteral("\\%1").arg(int(std::uint8_t(byte)), 3, 8, QLatin1Char('0'));
    return QStringLiteral("\"$(printf '%1')\"").arg(escaped);
}

struct Run {
    // Stays -1 when the program did not start, ran out of time or crashed, a value that matches no
    // exit code the tests expect.
    int code = -1;
    QByteArray out;
    QByteArray err;
};

// Where and how a program runs: its folder, XDG_DATA_HOME, and shell commands before it.
struct Setup {
    // Empty means the child keeps the test's own current folder.
    QString folder;
    // Empty leaves the inherited environment as it is.
    QString dataHome;
    // Pasted unquoted in front of exec, so it has to end in a separator such as "; ". Limits and
    // ignored signals set here carry over to the program, since both survive exec.
    QString before;
};

Run start(const char* program, const Arguments& arguments, const Setup& setup = {}) {
    // The program's path is the argument after the script, which sh -c hands over as $0, so it
    // needs no escaping. With exec the program takes the shell's place, and the exit code, a crash
    // or the kill below concern the program itself and not a shell around it.
    QString script = setup.before + QStringLiteral("exec \"$0\"");
    for (const QByteArray& argument : arguments)
        script += QLatin1Char(' ') + shellWord(argument);
    QProcess process;
    if (!setup.folder.isEmpty())
        process.setWorkingDirectory(setup.folder);
    // A QProcessEnvironment replaces the whole environment of the child, so it starts from a copy
    // of the current one to keep PATH and the rest.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!setup.dataHome.isEmpty())
        environment.insert(QStringLiteral("XDG_DATA_HOME"), setup.dataHome);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), script, QString::fromLocal8Bit(program)});
    Run run;
    // False after 60 seconds, and also when the shell could not be started. The second wait
    // collects the killed process before its QProcess is destroyed, and the caller gets code -1
    // with empty output.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // exitCode() means nothing after a crash, so a crash is turned into -1 and cannot pass for an
    // expected code.
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

Run exporter(const Arguments& arguments, const Setup& setup = {}) {
    return start(QUELVARA_EXPORT_PATH, arguments, setup);
}

// A tool that is missing, hangs or fails gives "(failed)". None of the texts the tests look for is
// in it and it is a single line, so the line counts fail as well.
QByteArray poppler(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QByteArray("(failed)");
    return process.readAllStandardOutput();
}

// "Title" from pdfinfo, and the like.
QByteArray pdfInfo(const QString& pdf, const QByteArray& field) {
    // The colon is part of the match, so "Title" finds "Title:" and not a longer field that begins
    // alike. For "Title:     ejemplo" the rest after the colon is trimmed to "ejemplo".
    for (const QByteArray& line : poppler("pdfinfo", {pdf}).split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed();
    return "(none)";
}

// The blank points around the ink of a PDF's first page, rendered at 72 dpi: left, right, top,
// bottom.
QList<int> inkMargins(const QString& pdf, const QString& prefix) {
    // At 72 dpi a pixel is one point, so pixel distances can be read as points. With -singlefile
    // the image is named prefix.pgm, without a page number.
    poppler("pdftoppm", {"-r", "72", "-gray", "-singlefile", pdf, prefix});
    const QImage page(prefix + ".pgm");
    QRect ink;
    // Grows the rectangle by each pixel darker than 250; the slack below 255 leaves out almost
    // white pixels. Uniting with the initial null rectangle simply gives the first ink pixel.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 250)
                ink |= QRect(x, y, 1, 1);
    // An unreadable or blank page gives an empty list, so callers must check for four values
    // before they index it.
    if (page.isNull() || ink.isEmpty())
        return {};
    // right() and bottom() are the last ink pixels themselves, hence the - 1: on a page 842 wide
    // with ink up to column 800, 41 blank columns remain.
    return {ink.left(), page.width() - 1 - ink.right(), ink.top(),
            page.height() - 1 - ink.bottom()};
}

// The files process `pid` holds open in `folder` that have no name there yet.
int openFilesIn(qint64 pid, const QString& folder) {
    // Linux shows a file opened without a name as "folder/#number (deleted)" in /proc, so "/#"
    // after the folder picks those out and skips files that already have a name. A process that
    // has ended gives 0.
    int count = 0;
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    // QDir::System is needed because such links point at no existing name, and QDir lists broken
    // links only with that filter.
    for (const QString& fd : QDir(fds).entryList(QDir::AllEntries | QDir::System)) {
        char target[4096];
        // readlink adds no terminating zero, so the length it returns has to bound the bytes that
        // are compared.
        const ssize_t length =
            ::readlink(QFile::encodeName(fds + '/' + fd).constData(), target, sizeof target);
        if (length > 0 && QByteArray(target, length).startsWith(QFile::encodeName(folder) + "/#"))
            ++count;
    }
    return count;
}

QStringList filesIn(const QString& folder) {
    // Sorted by name, so expected lists must be in that order too. Folders and hidden files are
    // left out, and a folder that does not exist gives an empty list, the same as an empty one.
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

int pageCount(const QByteArray& pdf) {
    // The byte after "/Page" is part of each pattern so that the page tree's "/Type /Pages" is not
    // counted. This relies on page objects standing uncompressed in the file.
    return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "));
}

} // namespace

// Qt Test runs initTestCase before the other slots and cleanupTestCase after them, and the work
// files made by the first are shared by all tests. The tests do not depend on each other's
// outputs, so one can be run alone.
class ExportCliTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    QByteArray path(const QByteArray& name) const {
        // Bytes and not a QString, because some test names are not valid UTF-8 and would not
        // survive the conversion.
        return QFile::encodeName(dir.path()) + '/' + name;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        save(path("semana.log"), sampleTable());
        Timetable week;
        week.createTimetable(SampleColumns, SampleRows, Black, 1);
        fillSampleWeek(week);
        save(path("ejemplo.log"), week);
        save(path("desbordada.log"), overflowingTable());
        // The next four differ only in the last cell: a width far past what can be drawn, one that
        // passes or fails depending on the scale, one small enough to be cheap at the largest
        // scale, and a negative one.
        save(path("enorme.log"), withLastCell(INT_MAX, 500));
        save(path("ancha.log"), withLastCell(3000, 500));
        save(path("chica.log"), withLastCell(20, 20));
        save(path("negativa.log"), withLastCell(-5, 500));
        // Stored rectangles make a table narrower than the page; filled, so ink reaches its edges.
        Timetable tall;
        tall.createTimetable(1, 4, Black, 1);
        for (int row = 0; row < 4; ++row) {
            Cell& cell = tall.cellAt(0, row);
            // Every row is 300 wide and 130 high and begins where the one above ends: row 0 spans
            // 1 to 131, row 3 spans 391 to 521. The table is thus about 300 by 520, so on a
            // landscape page its height sets the scale.
            cell.right = 301;
            cell.top = row * 130 + 1;
            cell.bottom = row * 130 + 131;
            cell.format.backColor = rgb(200, 200, 200);
        }
        save(path("alta.log"), tall);
        // A second semana.log in another folder lets two inputs of one batch ask for the same
        // output name.
        QVERIFY(QDir(dir.path()).mkpath("otra"));
        save(path("otra/semana.log"), sampleTable());
        // Names that are not UTF-8 (0xE9 is "é" in Latin-1) and a name of 250 bytes.
        QVERIFY(::link(path("semana.log").constData(), path("sem\xE9na.log").constData()) == 0);
        // 246 letters and ".log" make 250 bytes, close to the 255 that Linux file systems usually
        // allow, so an exporter that formed a temporary name by adding a longer suffix would fail
        // on it.
        QVERIFY(::link(path("semana.log").constData(),
                       path(QByteArray(246, 'l') + ".log").constData()) == 0);

        // Opening a fifo for reading normally blocks until someone writes, and /dev/zero below has
        // no end. A program that simply opened and read them would run into the time limit in
        // start().
        QVERIFY(::mkfifo(path("tuberia.log").constData(), 0600) == 0);
        QVERIFY(::symlink("/dev/zero", path("cero.log").constData()) == 0);
        QVERIFY(QDir(dir.path()).mkdir("carpeta.log"));
        QFile::copy(dir.filePath("semana.log"), dir.filePath("inmensa.log"));
        // Extends the copy with a hole up to 2 GiB, which takes hardly any disk space. The size,
        // 2147483648, is one more than an int can hold, and the table still stands at the
        // beginning.
        QVERIFY(::truncate(path("inmensa.log").constData(), 2LL << 30) == 0);
        testsupport::writeBytes(dir.filePath("vacio.log"), {});
        // An ordinary file that later tests use as if it were a folder, as in "plain/x.bmp".
        testsupport::writeBytes(dir.filePath("plain"), "x");
    }

    // QTemporaryDir cannot remove names that are not UTF-8.
    void cleanupTestCase() {
        // The second name is an output of commandLine. If that row did not run, unlink fails and
        // nothing depends on it.
        for (const char* name : {"sem\xE9na.log", "x\xE9\xFF.png"})
            ::unlink(path(name).constData());
    }

    // Byte for byte what the menu command writes right after "Leer" of the same file.
    void bitmapIsTheMenuCommands() {
        const Run run = exporter({path("semana.log"), path("cli.bmp")});
        QCOMPARE(run.code, 0);
        QVERIFY(run.out.isEmpty());
        QVERIFY(run.err.isEmpty());

        MainWindow window(dir.path() + QLatin1Char('/'));
        // Stands in for the file name dialog, which would wait for a user: it sets the name and
        // returns true, as if accepted.
        window.fileNamePrompt = [](QWidget*, EditorCore& core) {
            core.setWorkName("semana");
            return true;
        };
        QStringList messages;
        // Collects message texts instead of showing boxes. The check below then also proves that
        // reading the file reported nothing.
        window.message = [&messages](QWidget*, const QString& text) { messages << text; };
        // The window writes semana.bmp into the current folder, so the folder is switched just for
        // the two commands. It is restored before the first check, because a failing QCOMPARE
        // returns at once and would leave later tests in the wrong folder.
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        window.onCommand(ReadCommand);
        window.onCommand(ExportCommand);
        QDir::setCurrent(previous);
        QCOMPARE(messages, QStringList{QStringLiteral("Exportado a bitmap cortado ..")});

        const QByteArray menu = fileBytes(dir.filePath("semana.bmp"));
        // A bitmap's two headers take 14 + 40 = 54 bytes, so anything longer holds pixels. Without
        // this, two empty files would compare equal.
        QVERIFY(menu.size() > 54);
        QCOMPARE(fileBytes(dir.filePath("cli.bmp")), menu);
    }

    // Scale 1 is the bitmap's pixels; a scale multiplies the size, the crop included.
    void pngHoldsTheBitmapsPixels() {
        QCOMPARE(exporter({path("semana.log"), path("same.bmp")}).code, 0);
        QCOMPARE(exporter({path("semana.log"), path("cli.png")}).code, 0);
        QCOMPARE(exporter({path("semana.log"), path("cli1.png"), "--scale", "1"}).code, 0);
        QCOMPARE(exporter({"--scale", "3", path("semana.log"), path("cli3.png")}).code, 0);
        // Both images are brought to one format, so that the comparison is about pixels and not
        // about how each file type stores them.
        const QImage bmp = QImage(dir.filePath("same.bmp")).convertToFormat(QImage::Format_RGB32);
        const QImage png = QImage(dir.filePath("cli.png")).convertToFormat(QImage::Format_RGB32);
        // Columns are 163 pixels wide and rows 132 high; with the closing line and the crop's
        // margin the image is 981 by 531.
        QCOMPARE(png.size(), QSize(6 * 163 + 1 + 2, 4 * 132 + 1 + 2));
        QCOMPARE(png, bmp);
        // Leaving out --scale and asking for 1 must give the same bytes, not just the same
        // picture.
        QCOMPARE(fileBytes(dir.filePath("cli1.png")), fileBytes(dir.filePath("cli.png")));
        const QImage png3 = QImage(dir.filePath("cli3.png")).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(png3.size(), png.size() * 3);
        // Painted again at three times, not the bitmap's pixels repeated; fills land in place.
        QVERIFY(png3 != png.scaled(png3.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
        // The point (243, 120) lies in column 1, which begins at 163, and above the end of row 0
        // at 132. At scale 3 the same spot is (729, 360), and its colour is the yellow set in
        // sampleTable().
        const QPoint inFill(163 + 80, 120); // cell (1, 0), below its text
        QCOMPARE(png3.pixel(inFill * 3), png.pixel(inFill));
        QCOMPARE(QColor(png.pixel(inFill)), QColor(255, 220, 0));
        // N times the pixels at N times the resolution: both print at the bitmap's size.
        QCOMPARE(QImage(dir.filePath("cli.png")).dotsPerMeterX(), 3780); // 96 dpi
        // Three times 96 dpi is 288 dpi, and 288 / 0.0254 is 11338.6 dots per metre, rounded to
        // 11339. Tripling the already rounded 3780 would give 11340.
        QCOMPARE(png3.dotsPerMeterX(), 11339);
        QCOMPARE(png3.dotsPerMeterY(), 11339);
    }

    void pdfIsOneA4LandscapePage() {
        const Run run = exporter({path("semana.log"), path("cli.pdf")});
        QCOMPARE(run.code, 0);
        QVERIFY(run.err.isEmpty());
        const QByteArray pdf = fileBytes(dir.filePath("cli.pdf"));
        QVERIFY(pdf.startsWith("%PDF-"));
        QCOMPARE(pageCount(pdf), 1);
        // A4 is 842 x 595 points; landscape puts the long side across.
        const qsizetype box = pdf.indexOf("/MediaBox");
        QVERIFY(box > 0);
        // Takes the text between the brackets, such as "0 0 842 595". value() gives an empty array
        // when a bracket is missing, so a malformed box ends in the size check below and not in an
        // index out of range.
        const QList<QByteArray> numbers =
            pdf.mid(box, 60).split('[').value(1).split(']').value(0).simplified().split(' ');
        QCOMPARE(numbers.size(), qsizetype(4));
        // A4 is really 841.89 by 595.28 points, hence the rounding.
        QCOMPARE(qRound(numbers[2].toDouble()), 842);
        QCOMPARE(qRound(numbers[3].toDouble()), 595);
    }

    // Text as text, lines as lines: poppler finds the fonts and the cell texts, and no image.
    void pdfOfTheSampleWeekIsVector() {
        QCOMPARE(exporter({path("ejemplo.log"), path("ejemplo.pdf")}).code, 0);
        const QString pdf = dir.filePath("ejemplo.pdf");
        const QByteArray fonts = poppler("pdffonts", {pdf});
        const QByteArray text = poppler("pdftotext", {"-layout", pdf, "-"});
        const QByteArray images = poppler("pdfimages", {"-list", pdf});
        // Split at newlines, the two heading lines and the empty piece after the last newline make
        // three parts, so more than three means at least one font.
        QVERIFY2(fonts.split('\n').size() > 3, fonts.constData()); // two heading lines, a face
        for (const char* cell : {"Lunes", "Miércoles", "Matemáticas", "Educación Física", "Recreo"})
            QVERIFY2(text.contains(cell), cell);
        // pdfimages prints a title line and a line of dashes; an image would add a third.
        QCOMPARE(images.trimmed().split('\n').size(), qsizetype(2)); // the heading only
    }

    void severalWorkFilesMakeOnePdf() {
        // semana.log is given twice on purpose: a repeated input makes a page of its own, and the
        // pages follow the order of the arguments.
        const Run run = exporter({path("semana.log"), path("ejemplo.log"), path("semana.log"), "-o",
                                  path("horarios.pdf")});
        QCOMPARE(run.code, 0);
        QVERIFY(run.err.isEmpty());
        QCOMPARE(pageCount(fileBytes(dir.filePath("horarios.pdf"))), 3);
        // The sample week alone has "Miércoles": it is the second page.
        for (int page = 1; page <= 3; ++page) {
            // The same number as first and last page limits pdftotext to that page.
            const QString number = QString::number(page);
            const QByteArray text = poppler(
                "pdftotext", {"-f", number, "-l", number, dir.filePath("horarios.pdf"), "-"});
            QCOMPARE(text.contains("Miércoles"), page == 2);
            QCOMPARE(text.contains("Fin"), page != 2);
        }
    }

    // Every case prints at most one line and writes nothing unless it succeeds; a batch with
    // one bad input exits with that input's code.
    void commandLine_data() {
        QTest::addColumn<Arguments>("arguments");
        // The rows use 2 for a command line that is refused, 3 for a work file that does not
        // exist, 4 for one that cannot be read or drawn, and 5 for an output that cannot be
        // written.
        QTest::addColumn<int>("code");
        // The file that must exist after success and be absent after failure. Empty when the row
        // has no such file to check.
        QTest::addColumn<QByteArray>("output");
        const QByteArray work = path("semana.log");
        const QByteArray png = path("x.png");
        const QByteArray pdf = path("x.pdf");
        const auto row = [](const char* name, const Arguments& arguments, int code,
                            const QByteArray& output) {
            QTest::newRow(name) << arguments << code << output;
        };
        row("no arguments", {}, 2, {});
        row("one argument", {work}, 2, {});
        row("unknown option", {work, png, "--bogus"}, 2, png);
        row("unknown short option", {"-x", work, png}, 2, png);
        row("output option without value", {work, "-o"}, 2, {});
        row("unknown output", {work, path("x.jpg")}, 2, path("x.jpg"));
        row("scale 0", {work, png, "--scale", "0"}, 2, png);
        row("scale 8", {path("chica.log"), png, "--scale", "8"}, 0, png);
        row("scale 9", {path("chica.log"), png, "--scale", "9"}, 2, png);
        row("scale not a number", {work, png, "--scale", "dos"}, 2, png);
        row("scale of a bitmap", {work, path("x.bmp"), "--scale", "2"}, 2, path("x.bmp"));
        // Refused even at 1, which would change nothing: the option itself does not go with a PDF.
        row("scale of a pdf", {work, pdf, "--scale", "1"}, 2, pdf);
        row("several inputs to png", {work, work, "-o", png}, 2, png);
        // Without -o the last argument is the output, so this is two inputs and a bitmap, which
        // holds a single table.
        row("several inputs to bitmap", {work, work, path("x.bmp")}, 2, path("x.bmp"));

        row("missing work file", {path("nada.log"), png}, 3, png);
        row("empty work file", {path("vacio.log"), png}, 4, png);
        row("folder", {path("carpeta.log"), png}, 4, png);
        row("fifo", {path("tuberia.log"), png}, 4, png);
        row("link to /dev/zero", {path("cero.log"), png}, 4, png);
        // Expected to succeed: the zeros that follow the table up to 2 GiB do not spoil the work
        // file.
        row("huge sparse file", {path("inmensa.log"), png}, 0, png);
        row("rectangles at INT_MAX", {path("desbordada.log"), png}, 0, png);
        row("last rectangle at INT_MAX", {path("enorme.log"), png}, 4, png);
        row("last rectangle negative", {path("negativa.log"), pdf}, 4, pdf);
        // The table is about 3000 pixels wide and the limit is 16384: five times that is about
        // 15000 and fits, six times is about 18000 and does not.
        row("scaled within the limit", {path("ancha.log"), png, "--scale", "5"}, 0, png);
        row("scaled past the limit", {path("ancha.log"), png, "--scale", "6"}, 4, png);

        row("input not UTF-8", {path("sem\xE9na.log"), png}, 0, png);
        row("output not UTF-8", {work, path("x\xE9\xFF.png")}, 0, path("x\xE9\xFF.png"));
        row("input of 250 bytes", {path(QByteArray(246, 'l') + ".log"), png}, 0, png);
        row("output of 250 bytes", {work, path(QByteArray(246, 'o') + ".png")}, 0,
            path(QByteArray(246, 'o') + ".png"));
        row("bitmap in no folder", {work, path("plain/x.bmp")}, 5, {});
        row("pdf in no folder", {work, path("plain/x.pdf")}, 5, {});

        row("batch", {work, path("ejemplo.log"), "--output", pdf}, 0, pdf);
        // Two inputs are bad here, a missing one (3) and an empty one (4). The code expected is
        // that of the one named first.
        row("batch, one missing", {work, path("nada.log"), path("vacio.log"), "-o", pdf}, 3, pdf);
        row("batch, one not drawable", {work, path("enorme.log"), "-o", pdf}, 4, pdf);
    }

    void commandLine() {
        QFETCH(Arguments, arguments);
        QFETCH(int, code);
        QFETCH(QByteArray, output);
        // Many rows share x.png. A file left by an earlier row would make a failure look as if it
        // had written something, or a success that wrote nothing look right.
        if (!output.isEmpty())
            ::unlink(output.constData());
        const Run run = exporter(arguments);
        QCOMPARE(run.code, code);
        QVERIFY(run.out.isEmpty());
        if (code == 0) {
            QVERIFY2(run.err.isEmpty(), run.err.constData());
            QVERIFY(exists(output));
        } else {
            // Exactly one line: the program's name in front, one newline in all, and that newline
            // at the end.
            QVERIFY(run.err.startsWith("quelvara-export: "));
            QCOMPARE(run.err.count('\n'), qsizetype(1));
            QVERIFY(run.err.endsWith('\n'));
            if (!output.isEmpty())
                QVERIFY(!exists(output));
        }
    }

    // A table too large to draw says so, not that the output could not be written.
    void undrawableSaysWhy() {
        const Run run = exporter({path("enorme.log"), path("x.png")});
        QCOMPARE(run.code, 4);
        QVERIFY(run.err.contains("no se puede dibujar"));
        QVERIFY(run.err.contains("16384"));
    }

    // Every form of the command, in lines a terminal of 80 columns shows whole.
    void helpAndVersion() {
        const Run help = exporter({"--help"});
        QCOMPARE(help.code, 0);
        QVERIFY(help.err.isEmpty());
        for (const char* text :
             {"quelvara-export FICHERO.log SALIDA.bmp|png|pdf|xlsx|csv|log [--scale N]",
              "quelvara-export A.log B.log... SALIDA.pdf|xlsx", "FICHERO.log... -o SALIDA.pdf|xlsx",
              "FICHERO.log... -d CARPETA --format FORMATO", "bmp, png, pdf, xlsx, csv, log",
              "-d, --output-dir CARPETA", "-o, --output", "de 1 a 8", "16384",
              "$XDG_DATA_HOME/Quelvara/", "Códigos de salida"})
            QVERIFY2(help.out.contains(text), text);
        // Decoded first, because the limit is on characters: an accented letter is two bytes in
        // UTF-8 and would count twice.
        for (const QByteArray& line : help.out.split('\n'))
            QVERIFY2(QString::fromUtf8(line).size() <= 80, line.constData());
        QCOMPARE(exporter({"-h"}).out, help.out);
        const Run version = exporter({"--version"});
        QCOMPARE(version.code, 0);
        QCOMPARE(version.out, QByteArray("quelvara-export " QUELVARA_VERSION "\n"));
    }

    // The sample tool takes --help and refuses names that look like options, writing nothing.
    void sampleToolRefusesOptions_data() {
        QTest::addColumn<Arguments>("arguments");
        QTest::addColumn<int>("code");
        QTest::newRow("--help") << Arguments{"--help"} << 0;
        QTest::newRow("-h") << Arguments{"-h"} << 0;
        QTest::newRow("--bogus") << Arguments{"--bogus"} << 2;
        QTest::newRow("-x") << Arguments{"-x"} << 2;
        QTest::newRow("two names") << Arguments{"a.log", "b.log"} << 2;
        QTest::newRow("a name") << Arguments{"muestra.log"} << 0;
    }

    void sampleToolRefusesOptions() {
        QFETCH(Arguments, arguments);
        QFETCH(int, code);
        // A new folder for each row, used as the current one, so whatever the tool writes under a
        // bare name shows up in the listing.
        QTemporaryDir folder;
        const Run run = start(QUELVARA_SAMPLE_PATH, arguments, {folder.path(), {}, {}});
        QCOMPARE(run.code, code);
        QCOMPARE(filesIn(folder.path()), arguments == Arguments{"muestra.log"}
                                             ? QStringList{"muestra.log"}
                                             : QStringList{});
        // Help that was asked for goes to standard output, while the same usage text after a bad
        // option goes to standard error. The row with two names does not start with a dash, so
        // only its code and the empty folder are checked.
        if (arguments.value(0).startsWith("-"))
            QVERIFY((code == 0 ? run.out : run.err).startsWith("Uso: quelvara-sample"));
    }

    // The table's blank margins are equal left and right, and top and bottom, for a table that
    // fills the page's width and for one that fills its height. The crop's own blank margin
    // right of and below the grid, scaled, and rounding allow 3 points.
    void pdfPageIsCentred_data() {
        // The page is about 1.4 times as wide as high. semana.log, at 981 by 531, is wider in
        // proportion and is limited by the width; alta.log, at about 300 by 520, is limited by the
        // height. Each row therefore tests centring in the other direction.
        QTest::addColumn<QByteArray>("workFile");
        QTest::newRow("wide") << QByteArray("semana.log");
        QTest::newRow("narrow") << QByteArray("alta.log");
    }

    void pdfPageIsCentred() {
        QFETCH(QByteArray, workFile);
        QCOMPARE(exporter({path(workFile), path("centro.pdf")}).code, 0);
        const QList<int> margins = inkMargins(dir.filePath("centro.pdf"), dir.filePath("centro"));
        // Has to come before the indexing below, since inkMargins() returns an empty list on
        // failure.
        QCOMPARE(margins.size(), qsizetype(4));
        const QString shown = QStringLiteral("%1 %2 %3 %4")
                                  .arg(margins[0])
                                  .arg(margins[1])
                                  .arg(margins[2])
                                  .arg(margins[3]);
        QVERIFY2(qAbs(margins[0] - margins[1]) <= 3, qPrintable(shown));
        QVERIFY2(qAbs(margins[2] - margins[3]) <= 3, qPrintable(shown));
        // 10 mm are 28.3 points, and 27 leaves room for rounding to whole pixels. Left and top are
        // enough, as the checks above tie the other two sides to them.
        QVERIFY2(qMin(margins[0], margins[2]) >= 27, qPrintable(shown)); // the page's 10 mm
    }

    // A viewer's title bar tells the files of a batch apart; the creator names the program.
    void pdfSaysWhatItHolds_data() {
        QTest::addColumn<Arguments>("arguments");
        QTest::addColumn<QString>("pdf");
        QTest::addColumn<QByteArray>("title");
        // A PDF made from one work file is titled after the work file, not after itself: ejemplo
        // and not titulo. Only a PDF of several takes its own file's name, as in the next row.
        QTest::newRow("one work file") << Arguments{path("ejemplo.log"), path("titulo.pdf")}
                                       << "titulo.pdf" << QByteArray("ejemplo");
        QTest::newRow("several work files")
            << Arguments{path("semana.log"), path("ejemplo.log"), "-o", path("horarios.pdf")}
            << "horarios.pdf" << QByteArray("horarios");
        QTest::newRow("one per work file")
            << Arguments{path("ejemplo.log"), "-d", path("otra"), "--format", "pdf"}
            << "otra/ejemplo.pdf" << QByteArray("ejemplo");
    }

    void pdfSaysWhatItHolds() {
        QFETCH(Arguments, arguments);
        QFETCH(QString, pdf);
        QFETCH(QByteArray, title);
        QCOMPARE(exporter(arguments).code, 0);
        QCOMPARE(pdfInfo(dir.filePath(pdf), "Title"), title);
        QCOMPARE(pdfInfo(dir.filePath(pdf), "Creator"), QByteArray("Quelvara " QUELVARA_VERSION));
    }

    // -d writes one file per work file, named after it, or nothing at all.
    void outputFolder_data() {
        QTest::addColumn<Arguments>("arguments");
        QTest::addColumn<int>("code");
        // In name order, as filesIn() lists them, not in the order of the arguments.
        QTest::addColumn<QStringList>("written");
        const QByteArray work = path("semana.log");
        const QByteArray week = path("ejemplo.log");
        const QByteArray out = path("salidas");
        const auto row = [](const char* name, const Arguments& arguments, int code,
                            const QStringList& written) {
            QTest::newRow(name) << arguments << code << written;
        };
        row("pdf", {work, week, "-d", out, "--format", "pdf"}, 0, {"ejemplo.pdf", "semana.pdf"});
        row("png scaled", {"--format", "png", "-d", out, "--scale", "2", work}, 0, {"semana.png"});
        row("bmp, long option", {"--output-dir", out + '/', "--format", "bmp", week}, 0,
            {"ejemplo.bmp"});
        // The bad input comes last here and in the middle in the next row; in both, the good ones
        // must leave no output either.
        row("one missing", {work, week, path("nada.log"), "-d", out, "--format", "pdf"}, 3, {});
        row("one not drawable", {work, path("enorme.log"), week, "-d", out, "--format", "png"}, 4,
            {});
        row("no format", {work, "-d", out}, 2, {});
        row("unknown format", {work, "-d", out, "--format", "jpg"}, 2, {});
        row("format without -d", {work, out + "/x.pdf", "--format", "pdf"}, 2, {});
        row("-o and -d", {work, "-o", out + "/x.pdf", "-d", out, "--format", "pdf"}, 2, {});
        // Both inputs would become semana.pdf, so the batch is refused as a bad command line and
        // neither overwrites the other.
        row("two files, one name", {work, path("otra/semana.log"), "-d", out, "--format", "pdf"}, 2,
            {});
        row("scale of a pdf", {work, "-d", out, "--format", "pdf", "--scale", "2"}, 2, {});
        row("no work file", {"-d", out, "--format", "pdf"}, 2, {});
        row("no parent folder", {work, week, "-d", path("nada/nueva"), "--format", "pdf"}, 5, {});
    }

    void outputFolder() {
        QFETCH(Arguments, arguments);
        QFETCH(int, code);
        QFETCH(QStringList, written);
        // Made anew for every row, so the listing below shows only what this run wrote.
        QDir(dir.filePath("salidas")).removeRecursively();
        QVERIFY(QDir(dir.path()).mkdir("salidas"));
        const Run run = exporter(arguments);
        QCOMPARE(run.code, code);
        QCOMPARE(filesIn(dir.filePath("salidas")), written);
        // Standard error is empty exactly when the run succeeded.
        QVERIFY(run.err.isEmpty() == (code == 0));
        // Made side by side, the failing work file still says what went wrong with it.
        if (code == 3)
            QVERIFY2(run.err.contains("no existe el fichero de trabajo " + path("nada.log")),
                     run.err.constData());
        if (code == 4)
            QVERIFY2(run.err.contains("no se puede dibujar " + path("enorme.log")),
                     run.err.constData());
        if (code == 5)
            QVERIFY2(run.err.contains(": no existe la carpeta " + path("nada")),
                     run.err.constData());
        for (const QString& name : written)
            if (name.endsWith(".pdf"))
                QCOMPARE(pdfInfo(dir.filePath("salidas/" + name), "Title"),
                         QFileInfo(name).baseName().toUtf8());
        // Twice 981 by 531, so --scale acts on a -d batch as it does on a single output.
        if (written.contains("semana.png"))
            QCOMPARE(QImage(dir.filePath("salidas/semana.png")).size(),
                     QSize(6 * 163 + 3, 4 * 132 + 3) * 2);
        if (written.contains("ejemplo.bmp")) {
            // Exports the same work file the plain way, to show that -d changes where a bitmap
            // goes and not one byte of it.
            QCOMPARE(exporter({path("ejemplo.log"), path("ejemplo.bmp")}).code, 0);
            QCOMPARE(fileBytes(dir.filePath("salidas/ejemplo.bmp")),
                     fileBytes(dir.filePath("ejemplo.bmp")));
        }
    }

    // A missing -d folder is made, though not the folders above it; a batch that writes nothing
    // leaves no folder behind.
    void outputFolderIsMade_data() {
        QTest::addColumn<QByteArray>("folder");
        QTest::addColumn<Arguments>("inputs");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("written"); // empty: no folder there afterwards
        QTest::addColumn<QByteArray>("reason");
        const QByteArray work = path("semana.log");
        const QByteArray week = path("ejemplo.log");
        const QByteArray made = path("hecha");
        const auto row = [](const char* name, const QByteArray& folder, const Arguments& inputs,
                            const QString& before, int code, const QStringList& written,
                            const QByteArray& reason) {
            QTest::newRow(name) << folder << inputs << before << code << written << reason;
        };
        row("made", made, {work, week}, {}, 0, {"ejemplo.pdf", "semana.pdf"}, {});
        row("made, given with a slash", made + '/', {week}, {}, 0, {"ejemplo.pdf"}, {});
        // The message names both the folder that was asked for and the one above it that is
        // missing, which is the actual cause.
        row("parent missing", path("falta/hecha"), {work}, {}, 5, {},
            "no se pudo crear la carpeta " + path("falta/hecha") + ": no existe la carpeta " +
                path("falta"));
        row("a work file missing", made, {work, path("nada.log")}, {}, 3, {},
            "no existe el fichero de trabajo " + path("nada.log"));
        // ulimit -f 1 allows files of a single block. Going past it raises SIGXFSZ, which would
        // kill the program; ignored by the trap, and still ignored after exec, it lets the write
        // fail with an error the program can report.
        row("writing fails", made, {work}, QStringLiteral("ulimit -f 1; trap '' XFSZ; "), 5, {},
            "supera el tamaño máximo de fichero");
    }

    void outputFolderIsMade() {
        QFETCH(QByteArray, folder);
        QFETCH(Arguments, inputs);
        QFETCH(QString, before);
        QFETCH(int, code);
        QFETCH(QStringList, written);
        QFETCH(QByteArray, reason);
        // Every row starts without the folder, so finding it afterwards means that this run made
        // it.
        QDir(dir.filePath("hecha")).removeRecursively();
        const Run run =
            exporter(inputs + Arguments{"-d", folder, "--format", "pdf"}, {{}, {}, before});
        QCOMPARE(run.code, code);
        QVERIFY2(run.err.contains(reason), run.err.constData());
        // The folder must exist exactly when something was written, so a batch that fails after
        // making it has to remove it again.
        QCOMPARE(QFileInfo(QFile::decodeName(folder)).isDir(), !written.isEmpty());
        QCOMPARE(filesIn(QFile::decodeName(folder)), written);
        QVERIFY(!QFileInfo::exists(dir.filePath("falta")));
    }

    // One output that cannot be written keeps every other one from being written or replaced,
    // and leaves no temporary file behind.
    void batchChangesNoFileOnFailure() {
        const QString out = dir.filePath("todo");
        QDir(out).removeRecursively();
        QVERIFY(QDir(dir.path()).mkpath("todo/entrada"));
        Arguments arguments;
        for (const char* name : {"a", "b", "c", "d", "e"}) {
            const QString input = QStringLiteral("todo/entrada/%1.log").arg(name);
            QVERIFY(QFile::copy(dir.filePath("semana.log"), dir.filePath(input)));
            arguments << QFile::encodeName(dir.filePath(input));
        }
        // a.bmp would be replaced and c.bmp, read-only, cannot be. The failing output stands in
        // the middle of five, so there are outputs both before and after it that must not appear.
        testsupport::writeBytes(out + "/a.bmp", "viejo");
        testsupport::writeBytes(out + "/c.bmp", "x");
        QVERIFY(::chmod(QFile::encodeName(out + "/c.bmp").constData(), 0444) == 0);
        const Run run = exporter(arguments << "-d" << QFile::encodeName(out) << "--format"
                                           << "bmp");
        QCOMPARE(run.code, 5);
        QVERIFY2(run.err.contains("c.bmp: el fichero es de solo lectura"), run.err.constData());
        // Hidden files are listed too, so a leftover temporary file with a dot in front would be
        // seen. The folder "entrada" is not a file and does not count.
        QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 QStringList({"a.bmp", "c.bmp"}));
        QCOMPARE(fileBytes(out + "/a.bmp"), QByteArray("viejo"));
    }

    // A second batch into a folder waits while another puts its files in place there. Should
    // a rename fail meanwhile (a folder took a name), the message says what was replaced.
    void batchWaitsForItsFolder_data() {
        QTest::addColumn<bool>("blocked");
        QTest::newRow("free") << false;
        QTest::newRow("a name taken meanwhile") << true;
    }

    void batchWaitsForItsFolder() {
        QFETCH(bool, blocked);
        const QString out = dir.filePath("espera");
        QDir(out).removeRecursively();
        QVERIFY(QDir(dir.path()).mkdir("espera"));
        // O_CLOEXEC matters: flock belongs to the open file, which a child inheriting the
        // descriptor would share. The exporter would then hold the very lock it waits for, and
        // closing the descriptor here would not release it.
        const int folder =
            ::open(QFile::encodeName(out).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(folder >= 0);
        QVERIFY(::flock(folder, LOCK_EX) == 0);
        // Started directly and not through start(), which returns only after the program has
        // ended. It also makes processId() the exporter's own, as openFilesIn() needs.
        QProcess batch;
        batch.start(QStringLiteral(QUELVARA_EXPORT_PATH),
                    {dir.filePath("semana.log"), dir.filePath("ejemplo.log"), "-d", out, "--format",
                     "bmp"});
        // Both outputs are made and wait, unnamed, in the folder.
        QTRY_COMPARE_WITH_TIMEOUT(openFilesIn(batch.processId(), out), 2, 30000);
        // With the lock still held the batch must keep running for another 300 ms, and no output
        // may have its name yet.
        QVERIFY(!batch.waitForFinished(300));
        QCOMPARE(filesIn(out), QStringList());
        // Done after both outputs are made and before the lock is released, so the trouble is met
        // only when names are given. A file cannot be renamed over a folder.
        if (blocked)
            QVERIFY(QDir(out).mkpath("ejemplo.bmp/dentro"));
        ::close(folder);
        QVERIFY(batch.waitForFinished(60000));
        QCOMPARE(batch.exitCode(), blocked ? 5 : 0);
        // Names are given in the order of the arguments: semana.bmp is in place when ejemplo.bmp
        // fails. The folder that took the name is not listed, as filesIn() shows files only.
        QCOMPARE(filesIn(out), QStringList(blocked ? QStringList{"semana.bmp"}
                                                   : QStringList{"ejemplo.bmp", "semana.bmp"}));
        // The same list with hidden files included shows that no temporary file was left.
        QCOMPARE(QDir(out).entryList(QDir::Hidden | QDir::Files), filesIn(out));
        if (blocked) {
            const QByteArray said = batch.readAllStandardError();
            QVERIFY2(said.startsWith("quelvara-export: no se pudo escribir " +
                                     QFile::encodeName(out) + "/ejemplo.bmp: ") &&
                         said.endsWith("; ya se habían sustituido " + QFile::encodeName(out) +
                                       "/semana.bmp\n"),
                     said.constData());
        }
    }

    // A bare name the current folder lacks is the editor's work file; a name with a folder is
    // only where it says. As in the editor's file name prompt, ".log" may be left out, and a
    // folder of the bare name does not hide the work file.
    void workFilesByName_data() {
        QTest::addColumn<Arguments>("arguments");
        QTest::addColumn<int>("code");
        // Relative to the folder the exporter runs in; empty when nothing should be written.
        QTest::addColumn<QString>("written");
        // Looked for in the PDF's text after success and in the error message after failure. In
        // the PDF, "Fin" shows that the work file came from the data folder and "Miércoles" that
        // it came from the current one.
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("help page's example")
            << Arguments{"semana.log", "semana.pdf"} << 0 << "semana.pdf" << QByteArray("Fin");
        QTest::newRow("current folder first")
            << Arguments{"doble.log", "doble.pdf"} << 0 << "doble.pdf" << QByteArray("Miércoles");
        QTest::newRow("one per work file") << Arguments{"semana.log", "-d", ".", "--format", "pdf"}
                                           << 0 << "semana.pdf" << QByteArray("Fin");
        QTest::newRow("the name Grabar asked for")
            << Arguments{"semana", "semana.pdf"} << 0 << "semana.pdf" << QByteArray("Fin");
        QTest::newRow("the name Grabar asked for, current folder first")
            << Arguments{"doble", "doble.pdf"} << 0 << "doble.pdf" << QByteArray("Miércoles");
        QTest::newRow("the name Grabar asked for, one per work file")
            << Arguments{"semana", "doble", "-d", "salidas", "--format", "pdf"} << 0
            << "salidas/semana.pdf" << QByteArray("Fin");
        // "./" makes it a path, so the data folder is not searched although it has a semana.log.
        // The message lists both names that were tried, with ".log" added even to a name that
        // already ends in it.
        QTest::newRow("with a folder")
            << Arguments{"./semana.log", "semana.pdf"} << 3 << QString()
            << QByteArray("no existe el fichero de trabajo ./semana.log ni ./semana.log.log\n");
        QTest::newRow("nowhere") << Arguments{"nada", "nada.pdf"} << 3 << QString()
                                 << QByteArray("nada ni nada.log, ni en la carpeta actual ni en ") +
                                        QFile::encodeName(dir.filePath("datos/Quelvara/"));
    }

    void workFilesByName() {
        QFETCH(Arguments, arguments);
        QFETCH(int, code);
        QFETCH(QString, written);
        QFETCH(QByteArray, text);
        QVERIFY(QDir(dir.path()).mkpath("datos/Quelvara"));
        QDir(dir.filePath("oficina")).removeRecursively();
        QVERIFY(QDir(dir.path()).mkpath("oficina"));
        save(path("datos/Quelvara/semana.log"), sampleTable());
        save(path("datos/Quelvara/doble.log"), sampleTable());
        // doble.log exists in both places with different tables, so the PDF's text tells which one
        // won.
        QVERIFY(QFile::copy(dir.filePath("ejemplo.log"), dir.filePath("oficina/doble.log")));
        // A folder called "semana" beside the missing semana.log: the bare name "semana" must pass
        // over it and still reach the data folder.
        QVERIFY(QDir(dir.path()).mkpath("oficina/semana"));
        const Run run = exporter(arguments, {dir.filePath("oficina"), dir.filePath("datos"), {}});
        QCOMPARE(run.code, code);
        if (code == 0) {
            const QString pdf = dir.filePath("oficina/" + written);
            QVERIFY2(poppler("pdftotext", {pdf, "-"}).contains(text), qPrintable(pdf));
        } else {
            QVERIFY2(run.err.contains(text), run.err.constData());
        }
    }

    // The system's reason, in Spanish, not the editor's numbered texts.
    void writeErrorsSayWhy_data() {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QByteArray>("reason");
        QTest::newRow("no folder") << path("nada/x.png") << QString()
                                   << QByteArray("no existe la carpeta ") + path("nada");
        QTest::newRow("a file for a folder")
            << path("plain/x.png") << QString() << path("plain") + " no es una carpeta";
        QTest::newRow("read-only")
            << path("solo.png") << QString() << QByteArray("el fichero es de solo lectura");
        QTest::newRow("a folder") << path("carpeta.png") << QString()
                                  << QByteArray("es una carpeta");
        QTest::newRow("a fifo") << path("tuberia.png") << QString()
                                << QByteArray("no es un fichero normal");
        // /proc takes no new files, not even from the superuser, so this row holds whoever runs
        // the tests.
        QTest::newRow("a folder that takes no files")
            << QByteArray("/proc/x.pdf") << QString()
            << QByteArray("la carpeta /proc no admite ficheros nuevos");
        QTest::newRow("immutable")
            << path("inmutable.png") << QString()
            << QByteArray("operación no permitida (¿fichero inmutable o protegido?)");
        QTest::newRow("past the size limit")
            << path("grande.png") << QStringLiteral("ulimit -f 1; trap '' XFSZ; ")
            << QByteArray("supera el tamaño máximo de fichero");
    }

    void writeErrorsSayWhy() {
        QFETCH(QByteArray, output);
        QFETCH(QString, before);
        QFETCH(QByteArray, reason);
        // Later rows find the folder and the fifo already there, so the results of making them are
        // not checked.
        QDir(dir.path()).mkdir("carpeta.png");
        testsupport::writeBytes(dir.filePath("solo.png"), "x");
        QVERIFY(::chmod(path("solo.png").constData(), 0444) == 0);
        ::mkfifo(path("tuberia.png").constData(), 0600);
        if (output.endsWith("inmutable.png")) {
            testsupport::writeBytes(dir.filePath("inmutable.png"), "x");
            // execute() also returns something other than 0 when chattr is not installed, so the
            // row is skipped then too.
            if (QProcess::execute("chattr", {"+i", dir.filePath("inmutable.png")}) != 0)
                QSKIP("no immutable files here (chattr +i needs the superuser and ext2/3/4)");
        }
        const Run run = exporter({path("ejemplo.log"), output}, {{}, {}, before});
        // Undone before any check can return, as an immutable file could not be removed along with
        // the temporary folder.
        if (output.endsWith("inmutable.png"))
            QProcess::execute("chattr", {"-i", dir.filePath("inmutable.png")});
        QCOMPARE(run.code, 5);
        // The whole text is compared: the output exactly as it was given, the reason, and nothing
        // after it but the newline.
        QCOMPARE(run.err, "quelvara-export: no se pudo escribir " + output + ": " + reason + '\n');
    }

    // Another user's link in a sticky folder anyone may write, with fs.protected_symlinks at 1:
    // the kernel will not follow it, the exporter says why, and what it names stays.
    void protectedLinkIsRefused_data() {
        QTest::addColumn<bool>("folder");
        QTest::newRow("-o") << false;
        QTest::newRow("-d") << true;
    }

    void protectedLinkIsRefused() {
        QFETCH(bool, folder);
        if (::geteuid() != 0)
            QSKIP("only the superuser can make another user's link and set fs.protected_symlinks");
        // A folder apart from the shared one, so that the listing at the end can demand that the
        // link is all it holds.
        QTemporaryDir shared;
        const QString target = dir.filePath("privado.png");
        testsupport::writeBytes(target, "private");
        const QByteArray link = QFile::encodeName(shared.filePath("semana.png"));
        QVERIFY(testsupport::makeForeignLink(shared.path(), target, QFile::decodeName(link)));
        // With -d the output for semana.log is semana.png, the very name of the link, so both
        // forms meet it and must give the same message.
        const Arguments arguments =
            folder ? Arguments{path("semana.log"), "-d", QFile::encodeName(shared.path()),
                               "--format", "png"}
                   : Arguments{path("semana.log"), "-o", link};
        // Declared outside the block so that the result outlives protectedLinks, which exists only
        // around the one run that needs the setting.
        Run run;
        {
            const testsupport::ProtectedSymlinks protectedLinks('1');
            if (!protectedLinks.ok())
                QSKIP("fs.protected_symlinks cannot be set here");
            run = exporter(arguments);
        }
        QCOMPARE(run.code, 5);
        QCOMPARE(run.err, "quelvara-export: no se pudo escribir " + link + ": permiso denegado\n");
        QCOMPARE(fileBytes(target), QByteArray("private"));
        QVERIFY(QFileInfo(QFile::decodeName(link)).isSymLink());
        // Hidden files and links are listed as well, so neither a temporary file nor a replacement
        // for the link could go unnoticed.
        QCOMPARE(
            QDir(shared.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList{"semana.png"});
    }

    // A work file that is there but cannot be read says why, as a write does.
    void readErrorsSayWhy_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("reason");
        QTest::newRow("a folder") << path("carpeta.log") << QByteArray("es una carpeta");
        QTest::newRow("a fifo") << path("tuberia.log") << QByteArray("no es un fichero normal");
        // cero.log is a link to /dev/zero, so the reason is about what the link leads to and not
        // about the link.
        QTest::newRow("a device") << path("cero.log") << QByteArray("no es un fichero normal");
    }

    void readErrorsSayWhy() {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, reason);
        const Run run = exporter({input, path("x.png")});
        // 4 and not 3: the name exists, and 3 is kept for work files that are not found.
        QCOMPARE(run.code, 4);
        QCOMPARE(run.err, "quelvara-export: no se puede leer " + input + ": " + reason + '\n');
    }
};

// bitmapIsTheMenuCommands opens a MainWindow, which needs a QApplication; QTEST_MAIN creates one
// when Qt Widgets is in use. The moc file is included because the class with Q_OBJECT is defined
// in this source and not in a header.
QTEST_MAIN(ExportCliTest)
#include "tst_export_cli.moc"
