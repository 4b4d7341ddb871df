/*
 * Tests the prompt that asks for a work name, first alone and then behind the save, export and
 * read commands. askWorkName() returns only when the prompt closes, so a test first gives
 * whenShown a callback that fills in the box and presses a button, then checks the returned answer
 * and the name held by the EditorCore. Fonts, dialog units and layout are checked against numbers
 * worked out by hand. The last four tests never show the prompt: Window puts recorders in place of
 * it and of the message and question boxes, so the commands run unattended.
 */
#include "document/workfile.h"
#include "draw/fontsetup.h"
#include "editor/editorcore.h"
#include "support.h"
#include "ui/commandids.h"
#include "ui/controls/dialogfont.h"
#include "ui/controls/dialogunits.h"
#include "ui/drawingarea.h"
#include "ui/fileprompt/filenameprompt.h"
#include "ui/mainmenu.h"
#include "ui/mainwindow.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

using namespace quelvara;
using testsupport::fileBytes;

namespace {

// "Горарій": a work name in another script than the files' own.
const QString Cyrillic = QStringLiteral("\u0413\u043E\u0440\u0430\u0440\u0456\u0439");

// The prompt's controls are named by their id in decimal; a wrong id or type gives null.
template <class T> T* control(const QWidget& dialog, int id) {
    return dialog.findChild<T*>(QString::number(id));
}

// Follows the focus chain to the next widget that Tab can reach, skipping others such as labels.
// The chain is a ring, so a lone tab stop gives itself back, but without any tab stop the loop
// would not end.
QWidget* nextTabStop(QWidget* widget) {
    do
        widget = widget->nextInFocusChain();
    while (!(widget->focusPolicy() & Qt::TabFocus));
    return widget;
}

void click(const QWidget& dialog, int id) {
    QTest::mouseClick(control<QPushButton>(dialog, id), Qt::LeftButton);
}

// Counts the presses that reach a widget.
class PressCounter : public QObject {
public:
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress)
            ++presses;
        // False lets the event go on to the widget, so counting does not change what the press
        // does.
        return false;
    }
};

enum class Answer { Accept, Cancel };

// A window whose prompt always gives "semana" and whose boxes are recorded.
struct Window {
    // Adds the closing slash, so callers pass a plain path. The three functions hold this, so a
    // Window must not be moved; they read answer and overwrite only when called, which lets a test
    // change them between commands.
    explicit Window(const QString& folder) : window(folder + QLatin1Char('/')) {
        window.fileNamePrompt = [this](QWidget*, EditorCore& core) {
            ++prompts;
            if (answer == Answer::Cancel)
                return false;
            // Like the real prompt, it stores the name in the core before returning true, and
            // leaves the name alone when cancelled.
            core.setWorkName("semana");
            return true;
        };
        window.question = [this](QWidget*, const QString& text) {
            questions << text;
            return overwrite;
        };
        window.message = [this](QWidget*, const QString& text) { messages << text; };
    }

    MainWindow window;
    Answer answer = Answer::Accept;
    bool overwrite = false;
    int prompts = 0;
    QStringList questions;
    QStringList messages;
};

} // namespace

// QTest runs the private slots in this order, and those with a _data partner once for each of its
// rows.
class FileNamePromptTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void dialogUnitsRound();
    void promptFontRoundsWhereDialogFontsTruncate_data();
    void promptFontRoundsWhereDialogFontsTruncate();
    void isLaidOutInItsFontsDialogUnits();
    void answers_data();
    void answers();
    void emptyNameIsRefusedAndEmptiesTheName();
    void secondShowingHoldsTheName();
    void typingReplacesTheOfferedName_data();
    void typingReplacesTheOfferedName();
    void enterInTheTextBoxPressesNothing();
    void blocksTheMainWindowOnly();
    void focusIsGivenBack();
    void cancelStopsEveryFileCommand();
    void saveAsksBeforeReplacing();
    void failedSaveShowsOneMessage();
    void readShowsTheSavedTable();
};

void FileNamePromptTest::initTestCase() {
    // Sends the standard locations to test folders, so the user's own settings and data stay
    // untouched. It must come before anything looks those locations up.
    QStandardPaths::setTestModeEnabled(true);
    installFontSubstitutions();
}

// An x unit is a quarter of the base width and a y unit an eighth of the base height, here 7/4 and
// 13/8 pixels. Results go to the nearest pixel and halves go up: 110 x units are 192.5, so 193.
void FileNamePromptTest::dialogUnitsRound() {
    const DialogUnits units(7, 13);
    QCOMPARE(units.size(165, 67), QSize(289, 109));  // 288.75, 108.875
    QCOMPARE(units.point(5, 20), QPoint(9, 33));     // 8.75, 32.5
    QCOMPARE(units.point(110, 45), QPoint(193, 73)); // 192.5, 73.125
}

void FileNamePromptTest::promptFontRoundsWhereDialogFontsTruncate_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("prompt");  // points × dpi / 72 rounded: 10.67 is 11
    QTest::addColumn<int>("dialogs"); // the other dialogs' fonts: truncated
    QTest::newRow("8 pt, 96 dpi") << 8 << 96 << 11 << 10;
    QTest::newRow("14 pt, 96 dpi") << 14 << 96 << 19 << 18;
    QTest::newRow("10 pt, 96 dpi") << 10 << 96 << 13 << 13;
    QTest::newRow("8 pt, 144 dpi") << 8 << 144 << 16 << 16;
    // 3 x 84 / 72 is exactly 3.5, the case that shows a half going up to 4, while truncation gives
    // 3.
    QTest::newRow("a half: 3 pt, 84 dpi") << 3 << 84 << 4 << 3;
}

void FileNamePromptTest::promptFontRoundsWhereDialogFontsTruncate() {
    QFETCH(int, points);
    QFETCH(int, dpi);
    QFETCH(int, prompt);
    QFETCH(int, dialogs);
    QCOMPARE(roundedDialogFont(points, dpi).pixelSize(), prompt);
    QCOMPARE(dialogFont(points, dpi).pixelSize(), dialogs);
}

// The prompt is only built, not shown, so its size, position and child geometry must be settled in
// the constructor.
void FileNamePromptTest::isLaidOutInItsFontsDialogUnits() {
    EditorCore core(QStringLiteral("/nowhere/"));
    QWidget owner;
    FileNamePrompt prompt(core, &owner);
    QCOMPARE(prompt.windowTitle(), QStringLiteral("Nombre del fichero"));
    QCOMPARE(prompt.windowModality(), Qt::WindowModal);
    QVERIFY(prompt.isWindow());
    QVERIFY(!prompt.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!prompt.windowFlags().testFlag(Qt::WindowSystemMenuHint));

    // The prompt's 8-point font at 96 dpi, rounded: 11 pixels of the bold face.
    const QFontInfo face(prompt.font());
    QCOMPARE(face.family(), QStringLiteral("DejaVu Sans Condensed"));
    QCOMPARE(face.styleName(), QStringLiteral("Condensed Bold"));
    QCOMPARE(face.pixelSize(), 11);
    // Worked out from DejaVuSansCondensed-Bold.ttf (2048 units per em): the 52 letters advance
    // 357 whole pixels at 11 px, so the base width is (357 / 26 + 1) / 2 = 7; ascent 1901 and
    // descent 483 units are 10.2 and 2.6 pixels, so the height is 10 + 3 = 13.
    const DialogUnits units(prompt.font());
    QCOMPARE(units.baseWidth(), 7);
    QCOMPARE(units.baseHeight(), 13);

    // x units are 7/4 pixels and y units 13/8, rounded: 165 x 67 is 288.75 x 108.875.
    QCOMPARE(prompt.size(), QSize(289, 109));
    // The position counts from the corner of the primary screen, not from the owner.
    QCOMPARE(prompt.pos(),
             QGuiApplication::primaryScreen()->geometry().topLeft() + QPoint(123, 114));
    // Listed in the order the prompt creates its children. The box at (9, 33) and Cancelar at
    // (193, 73) are the units (5, 20) and (110, 45) worked out in dialogUnitsRound().
    const struct {
        int id;
        const char* type;
        QRect geometry;
        QString text;
    } expected[] = {
        {7001, "QLineEdit", QRect(9, 33, 271, 24), {}},
        {7002, "QLabel", QRect(9, 8, 271, 24), "Nombre del fichero sin extension"},
        {7003, "QPushButton", QRect(9, 73, 88, 24), "Aceptar"},
        {7004, "QPushButton", QRect(193, 73, 88, 24), "Cancelar"},
    };
    // children() keeps the order of creation, so a new child put in before these four would shift
    // the comparison.
    const QObjectList children = prompt.children();
    int index = 0;
    for (const auto& entry : expected) {
        auto* widget = qobject_cast<QWidget*>(children.at(index++));
        QVERIFY(widget);
        QCOMPARE(widget->objectName(), QString::number(entry.id));
        QVERIFY(widget->inherits(entry.type));
        QCOMPARE(widget->geometry(), entry.geometry);
        // The controls use a larger font than the prompt: 10 x 96 / 72 is 13.33, so 13 pixels. The
        // dialog units still come from the prompt's own 11-pixel font.
        QCOMPARE(widget->font().pixelSize(), 13); // 10 points
        QVERIFY(widget->font().bold());
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            QCOMPARE(button->text(), entry.text);
            // Qt makes push buttons in a dialog auto-default, and Enter would then press one.
            // enterInTheTextBoxPressesNothing() depends on this being off.
            QVERIFY(!button->autoDefault());
            QVERIFY(!button->isDefault());
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            QCOMPARE(label->text(), entry.text);
        }
    }
    auto* box = control<QLineEdit>(prompt, 7001);
    // Tab goes from the box to Aceptar, to Cancelar and back to the box; the label comes second
    // among the children but is not a stop.
    QCOMPARE(nextTabStop(box), control<QPushButton>(prompt, 7003));
    QCOMPARE(nextTabStop(nextTabStop(box)), control<QPushButton>(prompt, 7004));
    QCOMPARE(nextTabStop(nextTabStop(nextTabStop(box))), box);
}

// Each row gives the name before, the typed text, the button pressed, the expected answer and the
// name afterwards.
void FileNamePromptTest::answers_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("first use, Cancelar") << QByteArray() << "" << 7004 << false << QByteArray();
    QTest::newRow("Cancelar keeps the name")
        << QByteArray("semana") << "otra" << 7004 << false << QByteArray("semana");
    QTest::newRow("Aceptar") << QByteArray() << "plan1" << 7003 << true << QByteArray("plan1");
    // Only an empty box is refused: blanks are a name like any other and are not trimmed.
    QTest::newRow("blanks only") << QByteArray() << "  " << 7003 << true << QByteArray("  ");
    // The box cuts the name at 255 characters, without any message.
    QTest::newRow("300 characters")
        << QByteArray() << QString(300, 'n') << 7003 << true << QByteArray(255, 'n');
    // The name is kept as UTF-8 bytes: the n with tilde takes two, the euro sign and the last
    // character three each.
    QTest::newRow("any script, as typed")
        << QByteArray() << Cyrillic + QStringLiteral(" a\u00F1o\u20AC\u4E00") << 7003 << true
        << Cyrillic.toUtf8() + " a\xC3\xB1o\xE2\x82\xAC\xE4\xB8\x80";
    // The limit counts characters, not bytes: 255 letters of two bytes each leave a name of 510
    // bytes.
    QTest::newRow("300 characters of two bytes")
        << QByteArray() << QString(300, QChar(0x0413)) << 7003 << true
        << QString(255, QChar(0x0413)).toUtf8();
}

void FileNamePromptTest::answers() {
    QFETCH(QByteArray, before);
    QFETCH(QString, typed);
    QFETCH(int, button);
    QFETCH(bool, goesOn);
    QFETCH(QByteArray, after);
    EditorCore core(QStringLiteral("/nowhere/"));
    core.setWorkName(before.toStdString());
    QWidget owner;
    QString shown;
    whenShown<FileNamePrompt>([&](FileNamePrompt& prompt) {
        auto* box = control<QLineEdit>(prompt, 7001);
        // Read before the box is cleared, because the test also checks that the prompt opens with
        // the name already in the core.
        shown = box->text();
        box->clear();
        box->insert(typed);
        click(prompt, button);
    });
    // Runs the prompt to its end, callback included, so shown and the core's name are final on the
    // next lines.
    QCOMPARE(askWorkName(&owner, core), goesOn);
    QCOMPARE(shown, QString::fromLatin1(before));
    QCOMPARE(QByteArray::fromStdString(core.workName()), after);
}

// Accepting an empty box shows a message and keeps the prompt open, but the core's name has been
// emptied by then. Cancelling afterwards does not bring it back, unlike a cancel without that
// step.
void FileNamePromptTest::emptyNameIsRefusedAndEmptiesTheName() {
    EditorCore core(QStringLiteral("/nowhere/"));
    core.setWorkName("semana");
    QWidget owner;
    QStringList messages;
    bool openAfterMessage = false;
    QByteArray nameAfterMessage;
    whenShown<FileNamePrompt>([&](FileNamePrompt& prompt) {
        // Set before the press, since otherwise a real message box would wait for an answer within
        // the click.
        prompt.setMessageFunction([&](QWidget*, const QString& text) { messages << text; });
        control<QLineEdit>(prompt, 7001)->clear();
        click(prompt, 7003);
        // Taken between the two presses: it is the only moment that shows the prompt still open
        // and the name already empty.
        openAfterMessage = prompt.isVisible();
        nameAfterMessage = QByteArray::fromStdString(core.workName());
        click(prompt, 7004);
    });
    QVERIFY(!askWorkName(&owner, core));
    QCOMPARE(messages, QStringList{"Tienes que escribir un nombre de fichero ..."});
    QVERIFY(openAfterMessage);
    QCOMPARE(nameAfterMessage, QByteArray());
    QVERIFY(core.workName().empty());
}

// The name passes from one prompt to the next through the core alone. With a name outside Latin-1,
// this checks the conversion to UTF-8 and back.
void FileNamePromptTest::secondShowingHoldsTheName() {
    EditorCore core(QStringLiteral("/nowhere/"));
    QWidget owner;
    whenShown<FileNamePrompt>([](FileNamePrompt& prompt) {
        control<QLineEdit>(prompt, 7001)->insert(Cyrillic);
        click(prompt, 7003);
    });
    QVERIFY(askWorkName(&owner, core));
    QString shown;
    whenShown<FileNamePrompt>([&](FileNamePrompt& prompt) {
        shown = control<QLineEdit>(prompt, 7001)->text();
        click(prompt, 7003);
    });
    QVERIFY(askWorkName(&owner, core));
    QCOMPARE(shown, Cyrillic);
}

// The offered name opens selected, so plain typing replaces it. A cursor key first drops the
// selection and the text is inserted: after End it follows the b, after Left it goes between 4 and
// b.
void FileNamePromptTest::typingReplacesTheOfferedName_data() {
    QTest::addColumn<QList<int>>("keys"); // before the typed text
    QTest::addColumn<QString>("name");
    QTest::newRow("typed at once") << QList<int>{} << "copia";
    QTest::newRow("after End") << QList<int>{Qt::Key_End} << "semana4bcopia";
    QTest::newRow("after Left") << QList<int>{Qt::Key_Left} << "semana4copiab";
}

void FileNamePromptTest::typingReplacesTheOfferedName() {
    QFETCH(QList<int>, keys);
    QFETCH(QString, name);
    EditorCore core(QStringLiteral("/nowhere/"));
    core.setWorkName("semana4b");
    QWidget owner;
    whenShown<FileNamePrompt>([&](FileNamePrompt& prompt) {
        // Keys sent to a window go to whichever widget has the focus there, so the window must be
        // active first. This also proves that the box has the focus on opening, as the test never
        // gives it.
        QVERIFY(QTest::qWaitForWindowActive(&prompt));
        for (int key : keys)
            QTest::keyClick(prompt.windowHandle(), Qt::Key(key));
        for (char letter : std::string("copia"))
            QTest::keyClick(prompt.windowHandle(), letter);
        click(prompt, 7003);
    });
    QVERIFY(askWorkName(&owner, core));
    QCOMPARE(QString::fromStdString(core.workName()), name);
}

void FileNamePromptTest::enterInTheTextBoxPressesNothing() {
    EditorCore core(QStringLiteral("/nowhere/"));
    QWidget owner;
    bool openAfterEnter = false;
    whenShown<FileNamePrompt>([&](FileNamePrompt& prompt) {
        auto* box = control<QLineEdit>(prompt, 7001);
        QTest::keyClicks(box, "plan1");
        // Return is the main key and Enter the one on the keypad; Qt tells them apart, so both are
        // tried.
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClick(box, Qt::Key_Enter);
        openAfterEnter = prompt.isVisible();
        click(prompt, 7004);
    });
    QVERIFY(!askWorkName(&owner, core));
    QVERIFY(openAfterEnter);
    // The box held plan1, but only Aceptar hands the text to the core.
    QVERIFY(core.workName().empty());
}

// Input sent through the platform windows, which is where modality blocks it.
void FileNamePromptTest::blocksTheMainWindowOnly() {
    QTemporaryDir dir;
    MainWindow window(dir.path() + QLatin1Char('/'));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    PressCounter counter;
    // The filter sits on the drawing area itself, so it counts just the presses that got through
    // to it.
    window.drawingArea().installEventFilter(&counter);
    // The click is sent to the top-level window, so the point has to be given in that window's
    // coordinates.
    const QPoint onArea = window.drawingArea().mapTo(&window, QPoint(100, 100));
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, onArea);
    // Shows that the route works while nothing is open; without it, an unchanged count later could
    // simply mean a missed target.
    QCOMPARE(counter.presses, 1);

    // Stays at -1 if the prompt never opens, so the comparison with 1 fails then as well.
    int pressesWhileOpen = -1;
    QStringList typedInPrompt;
    whenShown<FileNamePrompt>([&](FileNamePrompt& prompt) {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, onArea);
        pressesWhileOpen = counter.presses;
        // The prompt itself takes input.
        for (char c : {'p', 'l', 'a', 'n'})
            QTest::keyClick(prompt.windowHandle(), c);
        typedInPrompt << control<QLineEdit>(prompt, 7001)->text();
        click(prompt, 7004);
    });
    QVERIFY(!askWorkName(&window, window.core()));
    QCOMPARE(pressesWhileOpen, 1);
    QCOMPARE(typedInPrompt, QStringList{"plan"});
    // Closing the prompt must lift the block, so the same click counts again.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, onArea);
    QCOMPARE(counter.presses, 2);
}

// When the prompt becomes active again after another window, the control that had the focus before
// must have it back.
void FileNamePromptTest::focusIsGivenBack() {
    EditorCore core(QStringLiteral("/nowhere/"));
    QWidget other;
    // Placed clear of the prompt, so that neither window covers the other.
    other.setGeometry(600, 400, 100, 100);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QString focusBack;
    whenShown<FileNamePrompt>([&](FileNamePrompt& prompt) {
        QVERIFY(QTest::qWaitForWindowActive(&prompt));
        auto* cancel = control<QPushButton>(prompt, 7004);
        // The box has the focus on opening, so the test moves it to Cancelar; a prompt that always
        // went back to the box would fail.
        cancel->setFocus();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        prompt.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&prompt));
        // There may be no focus widget at all; focusBack then stays empty and the comparison at
        // the end fails instead of the test crashing.
        if (QApplication::focusWidget())
            focusBack = QApplication::focusWidget()->objectName();
        click(prompt, 7004);
    });
    // With no owner there is no window for window modality to block, so the other one can be
    // activated while the prompt is open.
    askWorkName(nullptr, core);
    QCOMPARE(focusBack, QStringLiteral("7004"));
}

void FileNamePromptTest::cancelStopsEveryFileCommand() {
    QTemporaryDir data;
    QTemporaryDir here; // where an export would land
    Window w(data.path());
    // Saving is disabled while there is no table, so one is made first; only the cancelled prompt
    // may then stop the commands.
    w.window.core().newTable(2, 2);
    w.window.core().setWorkName("semana");
    w.answer = Answer::Cancel;
    const QString previous = QDir::currentPath();
    // Exports go to the current folder, so an empty one makes any stray file visible.
    QVERIFY(QDir::setCurrent(here.path()));
    for (int id : {SaveCommand, ExportCommand, ReadCommand})
        w.window.onCommand(id);
    // Put back before the checks: a failing check leaves the function at once, and the later tests
    // would then run in a deleted folder.
    QDir::setCurrent(previous);
    // One prompt per command, and none of the three went on to a question or a message.
    QCOMPARE(w.prompts, 3);
    QVERIFY(w.messages.isEmpty());
    QVERIFY(w.questions.isEmpty());
    QVERIFY(QDir(here.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    // The unsaved copy of the new table may be written meanwhile; nothing else is.
    const QStringList written =
        QDir(data.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : written)
        QVERIFY2(name.contains(QStringLiteral("Sin grabar")), qPrintable(name));
}

// Saving to a new name asks nothing. When the file exists, the answer decides: a no leaves it byte
// for byte as it was, a yes replaces it whole.
void FileNamePromptTest::saveAsksBeforeReplacing() {
    QTemporaryDir dir;
    const QString path = dir.filePath("semana.log");
    Window w(dir.path());
    w.window.core().newTable(3, 2);
    w.window.onCommand(SaveCommand); // a new file: no question
    QVERIFY(w.questions.isEmpty());
    const QByteArray first = fileBytes(path);
    // 3 columns by 2 rows are 6 cells of 436 bytes each, 2616 in total.
    QCOMPARE(first.size(), 6 * 436);

    // A smaller table, so the size alone tells whether the old or the new one is in the file.
    w.window.core().newTable(1, 1);
    w.overwrite = false;
    w.window.onCommand(SaveCommand);
    QCOMPARE(w.questions, QStringList{"Fichero Existe ...\r\nSobrescribir ?"});
    QCOMPARE(fileBytes(path), first);

    w.overwrite = true;
    w.window.onCommand(SaveCommand);
    // One cell is 436 bytes. Nothing of the earlier 2616 may remain behind it, so the file must be
    // cut and not just written over from the start.
    QCOMPARE(fileBytes(path).size(), 436);
    QVERIFY(w.messages.isEmpty());
}

// The folder missing is never created, so the file cannot be opened. The largest table is used to
// show that the failure is reported once and not again for further cells.
void FileNamePromptTest::failedSaveShowsOneMessage() {
    QTemporaryDir dir;
    Window w(dir.filePath("missing"));
    w.window.core().newTable(MaxColumns, MaxRows);
    w.window.onCommand(SaveCommand);
    QCOMPARE(w.messages, QStringList{"Err:  52 Bad file name or number"});
}

void FileNamePromptTest::readShowsTheSavedTable() {
    QTemporaryDir dir;
    Window saving(dir.path());
    // Set before the table is made, and unlike the default look it has to come back with the file.
    saving.window.core().timetable().lineThickness = 3;
    saving.window.core().newTable(7, 5);
    saving.window.core().timetable().cellAt(2, 3).text = "Lunes";
    // The text was written straight into the table, which draws nothing by itself; both calls are
    // needed before the image is taken as the model.
    saving.window.core().tableRenderer().renderTable(saving.window.core().timetable());
    saving.window.core().showTable();
    saving.window.onCommand(SaveCommand);
    // A copy, so that it stays the picture of the saved table whatever the window draws later.
    const QImage shown = saving.window.drawingArea().image().copy();

    Window reading(dir.path());
    // The second window starts without a table, so saving is off; reading has to turn it and
    // exporting on.
    QVERIFY(!reading.window.mainMenu().action(SaveCommand)->isEnabled());
    reading.window.onCommand(ReadCommand);
    QVERIFY(reading.messages.isEmpty());
    QCOMPARE(reading.window.windowTitle(),
             QStringLiteral("Ancho : 140 Alto : 106 filas : 5 columnas : 7"));
    QVERIFY(reading.window.mainMenu().action(SaveCommand)->isEnabled());
    QVERIFY(reading.window.mainMenu().action(ExportCommand)->isEnabled());
    // Compares every pixel, so a lost line thickness, text or cell size would show here.
    QCOMPARE(reading.window.drawingArea().image(), shown);
}

// As the test class is declared in this .cpp file, its meta-object code is included below.
QTEST_MAIN(FileNamePromptTest)
#include "tst_ui_filenameprompt.moc"
