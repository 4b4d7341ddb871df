/*
 * Drives the dialog that asks for the size, line colour and line thickness of a new timetable, and
 * checks its layout, its answers and its effect on the document. Each test builds an Editor first
 * and then a dialog that works on it, so the Editor must outlive the dialog. Colour and thickness
 * go into the document as soon as they are chosen, whereas the counts come back only through
 * choice() after acceptance. Most tests show the dialog without blocking; the last one runs it
 * through showNewTableDialog(), which waits for an answer. Colours are checked in the images held
 * by the controls, not on the screen.
 */
#include "document/timetable.h"
#include "draw/colorconv.h"
#include "editor/celleditstate.h"
#include "support.h"
#include "ui/colorchooser/colorchooser.h"
#include "ui/controls/imagecontrol.h"
#include "ui/newtable/newtabledialog.h"

#include <QClipboard>
#include <QColorDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace quelvara;

namespace {

// Compared whole with the captured message, so the \r\n breaks and trailing blanks count too.
const QString Refusal =
    QString::fromUtf8("Columnas o Filas no tienen una dimensión admitida por este programa.\r\n"
                      "Las dimensiones admitidas son : \r\n"
                      "minimo 1 filas y 1 columnas \r\n"
                      "maximo 21 filas y 53 columnas ");

constexpr ColorRef Red = rgb(255, 0, 0);

// What the dialog works on, as the main window owns it.
struct Editor {
    Timetable document;
    CellEditState editState;
    ColorChooser chooser;
    // Passed to each showNewTableDialog() call, which is how a second call can find the dialog
    // already open. A QPointer becomes null by itself when its dialog is destroyed.
    QPointer<NewTableDialog> open;

    // Four columns and three rows, a size that no accepted answer in counts() asks for. If the
    // dialog resized the table itself, the check there would notice.
    Editor() { document.createTimetable(4, 3, Black, 1); }
};

// A dialog on screen, with its messages captured.
struct OpenDialog {
    NewTableDialog dialog;
    QStringList messages;

    // Uses show() and not exec(), so the constructor returns and the test can work the dialog step
    // by step.
    explicit OpenDialog(Editor& editor)
        : dialog(editor.document, editor.editState, editor.chooser) {
        // Refusals are collected here and not shown in a box, which would wait for an answer.
        dialog.setMessageFunction([this](QWidget*, const QString& text) { messages << text; });
        dialog.show();
    }

    // Object names are the ids in decimal. The result is null if the id is unknown or the control
    // is not a T.
    template <class T> T* control(int id) { return dialog.findChild<T*>(QString::number(id)); }
    QLineEdit* box(int id) { return control<QLineEdit>(id); }
    void click(int id) { QTest::mouseClick(control<QPushButton>(id), Qt::LeftButton); }

    // Coordinates are those of the image itself, from its top left corner.
    ColorRef pixel(int id, int x, int y) {
        return fromQRgb(control<ImageControl>(id)->image().pixel(x, y));
    }
    ColorRef previewPixel(int x, int y) { return pixel(NewTablePreview, x, y); }

    // Thicknesses start at 1 and list rows at 0, so 5 selects row 4, "05 grosor".
    void selectThickness(int thickness) {
        auto* list = control<QListWidget>(NewTableThicknessList);
        QListWidgetItem* item = list->item(thickness - 1);
        // The list is 72 pixels high with a 32 pixel font, so only the first few items fit. An
        // item further down has to be scrolled into view, or its centre would lie outside the
        // viewport and the click would miss it.
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(item).center());
    }

    void chooseColor(QColor color) {
        // Set up before the click, because the colour dialog is answered while click() is still
        // running.
        whenShown<QColorDialog>([color](QColorDialog& chooser) {
            chooser.setCurrentColor(color);
            chooser.accept();
        });
        click(NewTableColorButton);
    }
};

// Types any characters, accented ones included, as key presses with their text.
void type(QWidget* box, const QString& text) {
    for (QChar c : text) {
        // For ASCII the Qt key code equals the upper-case character: 'a' gives 0x41, Qt::Key_A. An
        // accented letter has no such match here and is sent as an unknown key, leaving the text
        // to say what was typed.
        const int key = c.unicode() < 128 ? c.toUpper().unicode() : int(Qt::Key_unknown);
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key(key), QString(c), Qt::NoModifier);
    }
}

// True for an empty text as well, so enter() with "" types nothing and leaves the box as it is.
bool allDigits(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// Digits are typed; anything else can only arrive by pasting.
void enter(QLineEdit* box, const QString& text) {
    if (allDigits(text)) {
        QTest::keyClicks(box, text);
        return;
    }
    // Pasting inserts at the cursor, so text already typed stays in front of it. The clipboard's
    // previous contents are replaced.
    QGuiApplication::clipboard()->setText(text);
    box->setFocus();
    QTest::keySequence(box, QKeySequence::Paste);
}

} // namespace

// Editor and dialog are built anew in each test, so choices made in one do not reach the next. The
// settings object is the only state they share.
class NewTableDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void controls_data();
    void controls();
    void window();
    void counts_data();
    void counts();
    void enterMeansAccept();
    void countBoxesRefuseTypedNonDigits_data();
    void countBoxesRefuseTypedNonDigits();
    void choicesSurviveCancelling_data();
    void choicesSurviveCancelling();
    void cancelledChooserChangesNothing();
    void previewBackground_data();
    void previewBackground();
    void runsBesideTheProgramOnceAtATime();

private:
    // A member and not a local of initTestCase(), so that it lasts until the last test has run.
    testsupport::PrivateSettings settings;
};

void NewTableDialogTest::initTestCase() {
    // A failure here stops the whole run: Qt Test skips the tests when initTestCase() fails.
    QVERIFY(settings.isValid());
}

void NewTableDialogTest::controls_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixels"); // 0: the dialog's own font
    QTest::addColumn<bool>("centred");

    // Names each row after its control id, so a failure says which control is wrong. Centring
    // matters only for labels, hence the default.
    auto row = [](int id, const char* type, QRect geometry, const char* text, int pixels,
                  bool centred = false) {
        QTest::addRow("%d", id) << id << QString::fromLatin1(type) << geometry
                                << QString::fromUtf8(text) << pixels << centred;
    };
    row(11001, "quelvara::ImageControl", {8, 8, 150, 150}, "", 0);
    row(11002, "QLabel", {8, 160, 152, 24}, "Vista Aproximada", 13, true);
    row(11003, "QLabel", {184, 32, 88, 24}, "Columnas", 13, true);
    row(11005, "QLabel", {272, 28, 24, 20}, "x", 18);
    row(11004, "QLabel", {286, 33, 74, 23}, "Filas", 13, true);
    row(11006, "QLineEdit", {192, 56, 72, 24}, "", 0);
    row(11007, "QLineEdit", {286, 56, 72, 24}, "", 0);
    row(11013, "QPushButton", {304, 139, 56, 32}, "...", 24);
    row(11014, "QLabel", {192, 146, 112, 24}, "Color de lineas", 13);
    row(11015, "quelvara::ImageControl", {368, 139, 40, 32}, "", 0);
    row(11016, "QLabel", {8, 192, 144, 24}, "Grosor de lineas", 13);
    row(11017, "QListWidget", {8, 216, 172, 72}, "", 32);
    row(11023, "QPushButton", {8, 312, 72, 24}, "Cancelar", 13);
    row(11024, "QPushButton", {339, 312, 72, 24}, "Aceptar", 13);
}

void NewTableDialogTest::controls() {
    QFETCH(int, id);
    QFETCH(QString, type);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(int, pixels);
    QFETCH(bool, centred);

    Editor editor;
    OpenDialog open(editor);
    auto* control = open.control<QWidget>(id);
    QVERIFY(control);
    // The lookup accepts any widget, so the exact class is checked here. The name includes the
    // namespace, as the table spells it.
    QCOMPARE(control->metaObject()->className(), type);
    // Geometry is relative to the parent, so the rectangles hold only if the control sits directly
    // on the dialog.
    QCOMPARE(control->parentWidget(), &open.dialog);
    QCOMPARE(control->geometry(), geometry);
    // Read as a property so that one line serves labels, buttons and edit boxes. A list widget has
    // no such property; the invalid value turns into an empty string, which is what its row
    // expects.
    QCOMPARE(control->property("text").toString(), text);
    if (pixels == 0) {
        QCOMPARE(control->font(), open.dialog.font());
    } else {
        // family() returns the name that was asked for, not the font found for it, so the test
        // passes where this font is not installed.
        QCOMPARE(control->font().family(), QStringLiteral("MS Sans Serif"));
        QVERIFY(control->font().bold());
        QCOMPARE(control->font().pixelSize(), pixels);
    }
    if (auto* label = qobject_cast<QLabel*>(control)) {
        QCOMPARE(bool(label->alignment() & Qt::AlignHCenter), centred);
    }
}

void NewTableDialogTest::window() {
    Editor editor;
    OpenDialog open(editor);
    const QDialog& dialog = open.dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Nuevo Horario"));
    QVERIFY(!dialog.parentWidget());
    // Equal minimum and maximum sizes mean that the dialog cannot be resized.
    QCOMPARE(dialog.minimumSize(), QSize(421, 352));
    QCOMPARE(dialog.maximumSize(), QSize(421, 352));
    QVERIFY(dialog.windowFlags() & Qt::CustomizeWindowHint);
    QVERIFY(!(dialog.windowFlags() & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)));
    // Centres are whole pixels, so halving an odd size can leave them one apart. One pixel in a
    // single direction is allowed.
    const QPoint offCentre =
        dialog.geometry().center() - QGuiApplication::primaryScreen()->availableGeometry().center();
    QVERIFY(offCentre.manhattanLength() <= 1);

    auto* list = open.control<QListWidget>(NewTableThicknessList);
    QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
    QStringList items;
    for (int i = 0; i < list->count(); ++i) {
        items << list->item(i)->text();
    }
    // The order matters as well as the wording: row n has to be thickness n + 1, which
    // selectThickness() relies on.
    QCOMPARE(items, QStringList({"01 grosor", "02 grosor", "03 grosor", "04 grosor", "05 grosor",
                                 "06 grosor", "07 grosor", "08 grosor", "09 grosor", "10 grosor"}));
}

void NewTableDialogTest::counts_data() {
    QTest::addColumn<QString>("columnsText");
    QTest::addColumn<QString>("rowsText");
    QTest::addColumn<bool>("admitted");
    // The numbers are compared only when the input is admitted; refused rows just carry zeros.
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");

    // The upper limits are accepted themselves. The rows with 54 columns and with 22 rows go one
    // past them, each with the other count still valid.
    QTest::newRow("largest") << "53"
                             << "21" << true << 53 << 21;
    QTest::newRow("smallest") << "1"
                              << "1" << true << 1 << 1;
    QTest::newRow("leading zeros") << "007"
                                   << "3" << true << 7 << 3;
    // Both are exact halves and go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    // Rounding halves up would give 3 for the first, and cutting them off would give 3 for the
    // second.
    QTest::newRow("pasted halves round to even") << "2.5"
                                                 << "3.5" << true << 2 << 4;
    QTest::newRow("pasted with blanks") << "  12"
                                        << "\t5 " << true << 12 << 5;
    QTest::newRow("one column too many") << "54"
                                         << "21" << false << 0 << 0;
    QTest::newRow("one row too many") << "53"
                                      << "22" << false << 0 << 0;
    QTest::newRow("zero columns") << "0"
                                  << "5" << false << 0 << 0;
    QTest::newRow("zero rows") << "5"
                               << "0" << false << 0 << 0;
    QTest::newRow("empty columns") << ""
                                   << "5" << false << 0 << 0;
    QTest::newRow("both empty") << ""
                                << "" << false << 0 << 0;
    QTest::newRow("pasted negative") << "-5"
                                     << "5" << false << 0 << 0;
    // 65537 is 65536 + 1, so kept in 16 bits it would turn into 1 and pass as a valid count. The
    // range has to be checked before the number is narrowed.
    QTest::newRow("too large for 16 bits") << "65537"
                                           << "5" << false << 0 << 0;
    QTest::newRow("pasted words") << "diez"
                                  << "5" << false << 0 << 0;
}

void NewTableDialogTest::counts() {
    QFETCH(QString, columnsText);
    QFETCH(QString, rowsText);
    QFETCH(bool, admitted);
    QFETCH(int, columns);
    QFETCH(int, rows);

    Editor editor;
    OpenDialog open(editor);
    enter(open.box(NewTableColumnsBox), columnsText);
    enter(open.box(NewTableRowsBox), rowsText);
    open.click(NewTableAccept);

    if (admitted) {
        QVERIFY(open.messages.isEmpty());
        // Accepting hides the dialog but does not destroy it, so result() and choice() can still
        // be read.
        QVERIFY(!open.dialog.isVisible());
        QCOMPARE(open.dialog.result(), int(QDialog::Accepted));
        const NewTableChoice choice = open.dialog.choice();
        QVERIFY(choice.accepted);
        QCOMPARE(int(choice.columns), columns);
        QCOMPARE(int(choice.rows), rows);
    } else {
        // One message even when both boxes are wrong. The dialog stays open with both texts
        // untouched, so the user can correct them.
        QCOMPARE(open.messages, QStringList{Refusal});
        QVERIFY(open.dialog.isVisible());
        QVERIFY(!open.dialog.choice().accepted);
        QCOMPARE(open.box(NewTableColumnsBox)->text(), columnsText);
        QCOMPARE(open.box(NewTableRowsBox)->text(), rowsText);
    }
    // The dialog only answers; the table itself is made by its caller.
    QCOMPARE(int(editor.document.columnCount()), 4);
    QCOMPARE(int(editor.document.rowCount()), 3);
}

void NewTableDialogTest::enterMeansAccept() {
    Editor editor;
    OpenDialog open(editor);
    enter(open.box(NewTableColumnsBox), QStringLiteral("10"));
    enter(open.box(NewTableRowsBox), QStringLiteral("6"));
    // The key goes to the edit box, not to "Aceptar", so the dialog itself has to turn Return into
    // acceptance.
    QTest::keyClick(open.box(NewTableRowsBox), Qt::Key_Return);
    QCOMPARE(open.dialog.result(), int(QDialog::Accepted));
    QCOMPARE(int(open.dialog.choice().columns), 10);
}

void NewTableDialogTest::countBoxesRefuseTypedNonDigits_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("pasted"); // afterwards

    // Refused characters are dropped one at a time and the digits around them are kept, so "a1b2"
    // leaves "12".
    QTest::newRow("letters") << "a1b2"
                             << "12"
                             << "";
    QTest::newRow("sign, point, blank") << "-3. 5"
                                        << "35"
                                        << "";
    QTest::newRow("accented") << QString::fromUtf8("é7") << "7"
                              << "";
    // The filter applies to typing only: 4 is typed, x.5 is pasted behind it, and the box shows
    // "4x.5". Such text is judged only on accepting, as counts() checks.
    QTest::newRow("pasted text stays") << "4"
                                       << "4x.5"
                                       << "x.5";
}

void NewTableDialogTest::countBoxesRefuseTypedNonDigits() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, pasted);

    Editor editor;
    OpenDialog open(editor);
    for (int id : {NewTableColumnsBox, NewTableRowsBox}) {
        QLineEdit* box = open.box(id);
        // Key events are sent straight to the box, so it does not need the focus.
        type(box, typed);
        // An empty text means that the row has no pasting step.
        if (!pasted.isEmpty()) {
            enter(box, pasted);
        }
        QCOMPARE(box->text(), shown);
    }
}

void NewTableDialogTest::choicesSurviveCancelling_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancelar") << "button";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("close request") << "close";
}

void NewTableDialogTest::choicesSurviveCancelling() {
    QFETCH(QString, how);

    Editor editor;
    {
        OpenDialog open(editor);
        QVERIFY(QTest::qWaitForWindowExposed(&open.dialog));
        open.selectThickness(5);
        open.chooseColor(Qt::red);
        // Already in the document while the dialog is still open, which is why cancelling does not
        // take it back.
        QCOMPARE(int(editor.document.lineThickness), 5);
        QCOMPARE(editor.document.lineColor, Red);
        // Valid counts are typed so that the rejected choice and the empty box at the end show
        // that they were dropped.
        enter(open.box(NewTableColumnsBox), QStringLiteral("9"));
        enter(open.box(NewTableRowsBox), QStringLiteral("9"));

        if (how == "button") {
            open.click(NewTableCancel);
        } else if (how == "escape") {
            QTest::keyClick(open.box(NewTableRowsBox), Qt::Key_Escape);
        } else {
            // Closing the QWindow takes the path of a close request from the window system. The
            // dialog must treat it as a cancel even though it offers no close button.
            open.dialog.windowHandle()->close();
        }
        QVERIFY(!open.dialog.isVisible());
        QCOMPARE(open.dialog.result(), int(QDialog::Rejected));
        QVERIFY(!open.dialog.choice().accepted);
    }
    QCOMPARE(int(editor.document.lineThickness), 5);
    QCOMPARE(editor.document.lineColor, Red);

    OpenDialog next(editor);
    // Thickness 5 is row 4. The new dialog has taken its selection and its swatch from the
    // document.
    QCOMPARE(next.control<QListWidget>(NewTableThicknessList)->currentRow(), 4);
    QCOMPARE(next.pixel(NewTableSwatch, 19, 15), Red);
    QVERIFY(next.box(NewTableColumnsBox)->text().isEmpty());
}

void NewTableDialogTest::cancelledChooserChangesNothing() {
    Editor editor;
    editor.document.lineColor = rgb(0, 0, 200);
    // Unlike the white background shown on opening, so a cancelled chooser that still redrew the
    // preview as if after a change would be noticed.
    editor.editState.committed.backColor = rgb(0, 200, 0);
    OpenDialog open(editor);
    // A QImage copy keeps its own pixels when the control later gets another image, so it is a
    // true record of the state before.
    const QImage preview = open.control<ImageControl>(NewTablePreview)->image();
    const QImage swatch = open.control<ImageControl>(NewTableSwatch)->image();

    whenShown<QColorDialog>([](QColorDialog& chooser) {
        // Red is picked before rejecting, so taking over the current colour regardless of the
        // result would fail the test.
        chooser.setCurrentColor(Qt::red);
        chooser.reject();
    });
    open.click(NewTableColorButton);

    QCOMPARE(editor.document.lineColor, rgb(0, 0, 200));
    QCOMPARE(open.control<ImageControl>(NewTablePreview)->image(), preview);
    QCOMPARE(open.control<ImageControl>(NewTableSwatch)->image(), swatch);
}

void NewTableDialogTest::previewBackground_data() {
    QTest::addColumn<bool>("changeColour"); // else the thickness
    QTest::newRow("thickness chosen") << false;
    QTest::newRow("colour chosen") << true;
}

void NewTableDialogTest::previewBackground() {
    QFETCH(bool, changeColour);

    // Committed, Blue, Red and White all differ, so a single pixel tells whether it shows line,
    // old background or new background.
    constexpr ColorRef Committed = rgb(0x33, 0x66, 0x99);
    constexpr ColorRef Blue = rgb(0, 0, 255);
    Editor editor;
    // Set before the dialog is built, because the first checks expect its opening state to show
    // them.
    editor.document.lineThickness = 2;
    editor.document.lineColor = Blue;
    editor.editState.committed.backColor = Committed;
    OpenDialog open(editor);

    // Opening: the grid on white, the current thickness selected without counting as a change.
    QCOMPARE(open.control<QListWidget>(NewTableThicknessList)->currentRow(), 1);
    QCOMPARE(open.previewPixel(1, 1), White);
    QCOMPARE(open.previewPixel(9, 60), Blue); // a pen of 2 covers 9 and 10
    QCOMPARE(open.previewPixel(10, 60), Blue);
    QCOMPARE(open.previewPixel(11, 60), White);
    QCOMPARE(open.previewPixel(27, 27), White);
    QCOMPARE(open.previewPixel(111, 60), Blue); // right edges are exclusive: 112 is outside
    QCOMPARE(open.previewPixel(112, 60), White);
    QCOMPARE(open.pixel(NewTableSwatch, 0, 0), Blue);

    // What the pixels should show after the change. Only one of the two is altered in each row;
    // the other must keep its opening value.
    ColorRef line = Blue;
    int thickness = 2;
    if (changeColour) {
        open.chooseColor(Qt::red);
        line = Red;
        QCOMPARE(open.pixel(NewTableSwatch, 37, 29), Red);
    } else {
        open.selectThickness(5);
        thickness = 5;
    }
    QCOMPARE(int(editor.document.lineThickness), thickness);
    QCOMPARE(editor.document.lineColor, line);
    // Any change of line settings switches the background from white to the committed colour, both
    // at the corner and inside the grid.
    QCOMPARE(open.previewPixel(1, 1), Committed);
    QCOMPARE(open.previewPixel(27, 27), Committed);
    QCOMPARE(open.previewPixel(10, 60), line);
    // The line is centred on x = 10, with the extra pixel of an even pen on the left. Thickness 5
    // covers 10 - 2 = 8 to 10 + 2 = 12, so 7 and 13 are background; thickness 2 covers 9 and 10,
    // so 8 and 11 are.
    QCOMPARE(open.previewPixel(10 - thickness / 2, 60), line);
    QCOMPARE(open.previewPixel(10 + (thickness - 1) / 2, 60), line);
    QCOMPARE(open.previewPixel(10 + (thickness - 1) / 2 + 1, 60), Committed);
    QCOMPARE(open.previewPixel(10 - thickness / 2 - 1, 60), Committed);
}

void NewTableDialogTest::runsBesideTheProgramOnceAtATime() {
    Editor editor;
    // A plain button shown as a top-level window is enough to see whether the rest of the program
    // still takes clicks.
    QPushButton mainWindow(QStringLiteral("Horario"));
    mainWindow.setGeometry(10, 10, 120, 40);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    int mainClicks = 0;
    connect(&mainWindow, &QPushButton::clicked, [&] { ++mainClicks; });

    // Starts as accepted, so the check at the end passes only if the second call really returned a
    // refusal.
    NewTableChoice second{true, 1, 1};
    int extraDialogs = 0;
    // The timer lambda refers to locals of this test. Destroying its context cancels the timer if
    // it has not fired by then.
    QObject context; // ends the safety net below with the test
    // Runs while the first showNewTableDialog() below is waiting, so everything in here happens
    // with that dialog open.
    whenShown<NewTableDialog>([&](NewTableDialog& dialog) {
        // Should a second dialog open after all, close it rather than wait forever.
        QTimer::singleShot(200, &context, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* other = qobject_cast<NewTableDialog*>(w);
                if (other && other != &dialog && other->isVisible()) {
                    ++extraDialogs;
                    other->reject();
                }
            }
        });
        // Shares editor.open with the first call. It has to return without waiting, or the steps
        // below would not be reached in time.
        second = showNewTableDialog(editor.document, editor.editState, editor.chooser, editor.open);
        // The click must reach the other window while the dialog is open, so the dialog may not be
        // modal.
        QTest::mouseClick(mainWindow.windowHandle(), Qt::LeftButton, {}, QPoint(60, 20));
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("11006")), "20");
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("11007")), "8");
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("11024")), Qt::LeftButton);
    });
    // Returns once "Aceptar" has been clicked in the lambda above, with the 20 and 8 typed there.
    const NewTableChoice first =
        showNewTableDialog(editor.document, editor.editState, editor.chooser, editor.open);

    QVERIFY(first.accepted);
    QCOMPARE(int(first.columns), 20);
    QCOMPARE(int(first.rows), 8);
    QVERIFY(!second.accepted);
    QCOMPARE(extraDialogs, 0);
    QCOMPARE(mainClicks, 1);

    // Once closed, the next one opens again.
    bool reopened = false;
    // A refused choice alone would also result from a call that opened nothing, as the second one
    // did. The flag shows that a dialog really appeared.
    whenShown<NewTableDialog>([&](NewTableDialog& dialog) {
        reopened = true;
        dialog.reject();
    });
    QVERIFY(!showNewTableDialog(editor.document, editor.editState, editor.chooser, editor.open)
                 .accepted);
    QVERIFY(reopened);
}

QTEST_MAIN(NewTableDialogTest)
#include "tst_ui_newtabledialog.moc"
