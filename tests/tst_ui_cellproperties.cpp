/*
 * Drives the cell properties dialog and the drawing area's mouse presses as a user would, then
 * compares the resulting state, bytes and pixels. The dialog tests build an Editor first and an
 * OpenDialog on top of it, which keeps references into the Editor. Choices land in the state's
 * working set and reach the committed set on accept, while a swatch press writes both at once. The
 * press tests use a MainWindow whose modal boxes are replaced by recording functions, and put the
 * real dialog back to follow a whole edit into the table or the saved file.
 */
#include "document/windows1252.h"
#include "draw/colorconv.h"
#include "draw/drawsurface.h"
#include "draw/fontsetup.h"
#include "editor/celleditstate.h"
#include "support.h"
#include "ui/cellproperties/cellpropertiesdialog.h"
#include "ui/colorchooser/colorchooser.h"
#include "ui/commandids.h"
#include "ui/controls/fontlist.h"
#include "ui/controls/imagecontrol.h"
#include "ui/controls/sizelist.h"
#include "ui/drawingarea.h"
#include "ui/mainwindow.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QColorDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

using namespace quelvara;

namespace {

constexpr ColorRef Red = rgb(255, 0, 0);
constexpr ColorRef Green = rgb(0, 200, 0);
// The preview control is 280 by 136 in controls_data; one pixel of border on each side leaves 278
// by 134 for its image. An expected image of another size would never compare equal.
constexpr QSize PreviewInside(278, 134);

// What the dialog works on, as the main window owns it.
struct Editor {
    // Declared first, so it is in place before the state and the chooser are built and goes away
    // after them.
    testsupport::PrivateSettings settings;
    CellEditState state;
    // The dialog refers to this variable and reads it at the moment of a swatch press, so a test
    // may still change it after the dialog has opened.
    ColorRef captured = Black;
    ColorChooser chooser;
};

// A dialog on screen.
struct OpenDialog {
    // Works directly on the members of the Editor passed in, so that Editor must be declared
    // before this object and outlive it.
    CellPropertiesDialog dialog;

    explicit OpenDialog(Editor& editor)
        : dialog(editor.state, editor.captured, editor.chooser, fontFamilies()) {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    }

    // Each control is found by its command id written in decimal as the object name. The result is
    // null if no child has that name or if the child is not a T.
    template <class T> T* control(int id) { return dialog.findChild<T*>(QString::number(id)); }
    void click(int id) { QTest::mouseClick(control<QWidget>(id), Qt::LeftButton); }
    // Sends a press with no release, because the swatches react to the press itself.
    void clickSwatch(int id) {
        QTest::mousePress(control<QWidget>(id), Qt::LeftButton, {}, QPoint(10, 10));
    }
    FontList* fonts() { return control<FontList>(CellFontList); }
    SizeList* sizes() { return control<SizeList>(CellSizeList); }
    QPlainTextEdit* textBox() { return control<QPlainTextEdit>(CellTextBox); }
    const QImage& preview() { return control<ImageControl>(CellPreview)->image(); }
    // Pixel (15, 15) lies near the middle of a 32-pixel swatch, well away from its edge, so it
    // shows the fill colour.
    ColorRef swatch(int id) { return fromQRgb(control<ImageControl>(id)->image().pixel(15, 15)); }

    // Picks the entry through the open popup and Return, as a user does, so the list reports a
    // user's choice and not merely a changed index. The entry must exist: findText gives -1 for an
    // unknown one, which selects nothing.
    void chooseFromList(QComboBox* list, const QString& entry) {
        list->showPopup();
        QAbstractItemView* view = list->view();
        QTRY_VERIFY(view->isVisible());
        view->setCurrentIndex(list->model()->index(list->findText(entry), 0));
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY(!view->isVisible());
    }
    // The handler is registered before the click, because the click does not return until the
    // colour dialog has closed.
    void chooseColor(int button, QColor color) {
        whenShown<QColorDialog>([color](QColorDialog& chooser) {
            chooser.setCurrentColor(color);
            chooser.accept();
        });
        click(button);
    }
};

// "Prueba" as the preview must show it.
QImage expectedPreview(const QString& face, int points, int mask, ColorRef text, ColorRef back) {
    // Draws the sample independently of the dialog, in the same pixel format and size as the
    // preview, so that the two images can be compared whole. The mask holds the style bits, 0 for
    // a plain face.
    QImage image(PreviewInside, QImage::Format_RGB32);
    DrawSurface surface;
    surface.attachTarget(image);
    // Clearing comes first, since it would wipe out text already printed. The font, position and
    // colours must then be set before printLine uses them.
    surface.clearTarget(back);
    surface.selectFont(surface.requestFont(face, points, mask));
    surface.setPosition(4, 4);
    surface.setColors(text, NoColor);
    surface.printLine(QStringLiteral("Prueba"));
    return image;
}

// Rows of the image holding anything but white.
int inkHeight(const QImage& image) {
    // Starting with first below the image and last above it lets the first inked pixel set both.
    // Ink in rows 10 to 20 gives 20 - 10 + 1 = 11; an image with no ink gives minus its height, so
    // callers need a white background with text on it.
    int first = image.height();
    int last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                first = std::min(first, y);
                last = std::max(last, y);
            }
    return last - first + 1;
}

// Turns an expected string into the single-byte form in which the state and the cells hold text
// and face names.
std::string stored(const QString& text) {
    return encodeWindows1252(text.toStdU16String());
}

} // namespace

// Covers the dialog alone: what it shows on opening, what each control changes, and what is left
// after accept, cancel, Escape or a close request.
class CellPropertiesTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests, so that the face names they ask for resolve to the fonts the
    // expected sizes and images rely on.
    void initTestCase() { installFontSubstitutions(); }

    // Nothing is loaded into the state here, so these are the defaults of a new CellEditState.
    // Other tests count on them, for instance on size 10 in the committed set.
    void freshCell() {
        Editor editor;
        OpenDialog open(editor);
        QCOMPARE(open.fonts()->currentText(), QStringLiteral("Times New Roman"));
        QCOMPARE(open.sizes()->currentText(), QStringLiteral("10"));
        for (int id : {CellBold, CellItalic, CellUnderline, CellStrikeOut, CellLeading})
            QVERIFY(!open.control<QCheckBox>(id)->isChecked());
        QCOMPARE(open.swatch(CellBackSwatch), White);
        QCOMPARE(open.swatch(CellTextSwatch), Black);
        QVERIFY(open.textBox()->toPlainText().isEmpty());
        QVERIFY(open.control<QRadioButton>(CellAlignLeft)->isChecked());
        QCOMPARE(open.preview(),
                 expectedPreview(QStringLiteral("Times New Roman"), 10, 0, Black, White));
        QVERIFY(!open.dialog.accepted());
    }

    void window() {
        Editor editor;
        OpenDialog open(editor);
        QCOMPARE(open.dialog.windowTitle(), QStringLiteral("Propiedades Texto"));
        QCOMPARE(open.dialog.size(), QSize(442, 502));
        QVERIFY(!open.dialog.parentWidget());
        // The dialog has no parent to stay in front of, so the hint is what keeps it above the
        // main window.
        QVERIFY(open.dialog.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!(open.dialog.windowFlags() & Qt::WindowSystemMenuHint));
        QCOMPARE(open.dialog.geometry().center(),
                 QGuiApplication::primaryScreen()->availableGeometry().center());
        // Enter must not press a "..." button: none is a default.
        for (QPushButton* button : open.dialog.findChildren<QPushButton*>())
            QVERIFY(!button->autoDefault() && !button->isDefault());
    }

    void controls_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        // A row with 0 skips the font checks in controls().
        QTest::addColumn<int>("pixels"); // 0: no font of its own

        // Names each row after its control id, so a failure points to the control. The text goes
        // through fromUtf8 because "Tamaño" contains a character outside ASCII.
        const auto row = [](int id, QRect geometry, const char* text, int pixels) {
            QTest::addRow("%d", id) << id << geometry << QString::fromUtf8(text) << pixels;
        };
        row(CellFontLabel, {8, 8, 312, 16}, "Tipo de Fuente", 13);
        row(CellFontList, {8, 24, 304, 24}, "", 0);
        row(CellSizeLabel, {314, 7, 120, 13}, "Tamaño", 13);
        row(CellSizeList, {314, 24, 120, 24}, "", 13);
        row(CellBold, {32, 72, 96, 24}, "Negrita", 13);
        row(CellItalic, {32, 96, 96, 24}, "Italica", 13);
        row(CellUnderline, {32, 120, 96, 24}, "Subrayado", 13);
        row(CellStrikeOut, {32, 144, 96, 24}, "Tachado", 13);
        row(CellLeading, {32, 168, 96, 24}, "Leading", 13);
        row(CellStyles, {8, 56, 136, 144}, "Estilos", 13);
        row(CellPreview, {152, 64, 280, 136}, "", 0);
        row(CellBackLabel, {0, 216, 152, 24}, "Color de fondo", 19);
        row(CellBackButton, {151, 208, 56, 32}, "...", 24);
        row(CellBackSwatch, {216, 208, 32, 32}, "", 0);
        row(CellTextButton, {151, 249, 56, 32}, "...", 24);
        row(CellTextLabel, {0, 257, 152, 24}, "Color de fuente", 19);
        row(CellTextSwatch, {216, 249, 32, 32}, "", 0);
        row(CellCancel, {256, 208, 72, 32}, "Cancelar", 13);
        row(CellAccept, {256, 250, 72, 32}, "Aceptar", 13);
        row(CellTextBox, {5, 290, 320, 120}, "", 13);
        row(CellAlignLeft, {5, 412, 210, 18}, "Alineamiento a la Izquierda", 13);
        row(CellAlignRight, {5, 432, 210, 18}, "Alineamiento a la Derecha", 13);
        row(CellAlignCenter, {5, 452, 210, 18}, "Alineamiento al Centro", 13);
        row(CellAlignJustified, {5, 472, 210, 18}, "Alineamiento Justificado", 13);
    }
    void controls() {
        QFETCH(int, id);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(int, pixels);
        Editor editor;
        OpenDialog open(editor);
        QWidget* control = open.control<QWidget>(id);
        QVERIFY(control);
        QCOMPARE(control->geometry(), geometry);
        // Stays empty for widgets that are not a label, button or group. The two lists and the
        // text box therefore match their empty rows without their contents being read.
        QString shown;
        if (auto* label = qobject_cast<QLabel*>(control))
            shown = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            shown = button->text();
        else if (auto* group = qobject_cast<QGroupBox*>(control))
            shown = group->title();
        QCOMPARE(shown, text);
        if (pixels > 0) {
            QCOMPARE(control->font().pixelSize(), pixels);
            QVERIFY(control->font().bold());
            // QFontInfo tells which face was really found, while font() only repeats what was
            // requested. A missing substitution would show up here.
            QCOMPARE(QFontInfo(control->font()).family(), QStringLiteral("DejaVu Sans Condensed"));
        }
    }

    void fontListEntriesAreEighteenPixelsTall() {
        Editor editor;
        OpenDialog open(editor);
        // The list keeps the dialog's default font: DejaVu Sans at 12 px, whose ascent of 1901
        // and descent of 483 units (of 2048 per em) make an entry of 11 + 3 pixels, 4 more here.
        const QFontInfo face(open.fonts()->font());
        QCOMPARE(face.family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(face.pixelSize(), 12);
        open.fonts()->showPopup();
        QAbstractItemView* view = open.fonts()->view();
        QTRY_VERIFY(view->isVisible());
        // At 12 pixels the ascent is 1901 * 12 / 2048 = 11.1 and the descent 483 * 12 / 2048 =
        // 2.8, rounded to 11 and 3. With the 4 extra pixels this makes 18.
        QCOMPARE(view->visualRect(open.fonts()->model()->index(0, 0)).height(), 18);
        open.fonts()->hidePopup();
    }

    void stylesAndLeading() {
        Editor editor;
        OpenDialog open(editor);
        // Measured before any click, as the reference for the drawing with leading on.
        const int plain = inkHeight(open.preview());
        open.click(CellLeading);
        QCOMPARE(editor.state.working.leading, 1);
        QCOMPARE(editor.state.committed.leading, 0);
        // The expected image comes from the same drawing code, so comparing images alone would
        // also pass if leading changed nothing. The lower ink height proves that it has an effect.
        QVERIFY(inkHeight(open.preview()) < plain);
        QCOMPARE(open.preview(), expectedPreview(QStringLiteral("Times New Roman"), 10,
                                                 StyleLeading, Black, White));
        open.click(CellBold);
        // The second click switches leading off again. Only bold may remain, which shows that the
        // styles are combined anew for each drawing.
        open.click(CellLeading);
        QCOMPARE(editor.state.working.bold, 1);
        QCOMPARE(editor.state.working.leading, 0);
        QCOMPARE(open.preview(),
                 expectedPreview(QStringLiteral("Times New Roman"), 10, StyleBold, Black, White));
    }

    void choosingFaceAndSize() {
        Editor editor;
        OpenDialog open(editor);
        // The face is chosen first and must still be in force after the size changes, since the
        // preview is compared with both together.
        open.chooseFromList(open.fonts(), QStringLiteral("Liberation Mono"));
        QCOMPARE(editor.state.working.fontName, std::string("Liberation Mono"));
        open.chooseFromList(open.sizes(), QStringLiteral("24"));
        QCOMPARE(editor.state.working.fontSize, std::int16_t(24));
        QCOMPARE(open.preview(),
                 expectedPreview(QStringLiteral("Liberation Mono"), 24, 0, Black, White));
        // A choice from a list stays in the working set as long as the dialog has not been
        // accepted.
        QCOMPARE(editor.state.committed.fontSize, std::int16_t(10));
    }

    void typedSizeIsNeverRead() {
        Editor editor;
        OpenDialog open(editor);
        const testsupport::ChooserGuard chooser; // should Enter press a "..." button
        open.sizes()->setFocus();
        open.sizes()->lineEdit()->selectAll();
        // Types into the edit field without opening the list. Return and the later loss of focus
        // are the two moments at which an editable combo box could take over the text.
        QTest::keyClicks(open.sizes(), QStringLiteral("24"));
        QTest::keyClick(open.sizes(), Qt::Key_Return);
        open.textBox()->setFocus(); // leaving the field
        // Lets pending events run, so that a late reaction to the typing would be seen by the
        // checks below.
        QTest::qWait(50);
        QVERIFY(!chooser.opened());
        QVERIFY(open.dialog.isVisible());
        QCOMPARE(editor.state.working.fontSize, std::int16_t(10));
        // The list runs from 06 to 70, which is 70 - 6 + 1 = 65 entries. An editable combo box can
        // add typed text as a new entry, and the count would then be 66.
        QCOMPARE(open.sizes()->count(), 65);
    }

    void storedValuesOpenAsTheyAre_data() {
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("shownFace");
        QTest::addColumn<QString>("shownSize");

        // A stored face is matched without regard to case, or by the beginning of an entry, and
        // sizes below 10 are shown with a leading zero. Where nothing matches, the field stays
        // empty.
        QTest::newRow("another case") << "times new roman" << 12 << "Times New Roman"
                                      << "12";
        QTest::newRow("a beginning") << "Liberation" << 6 << "Liberation Mono"
                                     << "06";
        QTest::newRow("unknown face, size too large") << "Nowhere" << 71 << ""
                                                      << "";
        QTest::newRow("size too small") << "Arial" << 5 << "Arial"
                                        << "";
        QTest::newRow("largest size") << "Arial" << 70 << "Arial"
                                      << "70";
    }
    void storedValuesOpenAsTheyAre() {
        QFETCH(QString, face);
        QFETCH(int, size);
        QFETCH(QString, shownFace);
        QFETCH(QString, shownSize);
        Editor editor;
        Cell cell;
        cell.format = CellFormat{White, Black, stored(face), std::int16_t(size), 0, 0, 0, 0, 0};
        // Must come before the dialog is built, because the dialog fills its controls from the
        // state when it opens.
        editor.state.loadCellEditState(cell);
        OpenDialog open(editor);
        QCOMPARE(open.fonts()->currentText(), shownFace);
        QCOMPARE(open.sizes()->currentText(), shownSize);
        // Selecting them is no change.
        QCOMPARE(editor.state.working.fontName, stored(face));
        // Sizes such as 71 or 5 have no entry in the list, yet the state must keep them.
        // Otherwise, merely opening and accepting the dialog would alter the cell.
        QCOMPARE(editor.state.working.fontSize, std::int16_t(size));
    }

    void acceptTakesTheText_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("taken");

        // The long rows probe a limit of 273 characters, within which a line break counts as two,
        // CR and LF.
        const QString a270(270, QLatin1Char('a'));
        const QString a272(272, QLatin1Char('a'));
        // The text box stores CR LF, a lone LF and a lone CR alike as the end of a paragraph, so
        // all three must come out as one space.
        QTest::newRow("CR LF") << "AAAA\r\nBBBB"
                               << "AAAA BBBB";
        QTest::newRow("lone LF") << "AAAA\nBBBB"
                                 << "AAAA BBBB";
        QTest::newRow("lone CR") << "AAAA\rBBBB"
                                 << "AAAA BBBB";
        // Cutting precedes the replacement of breaks: 270 letters, CR, LF and one b fill the 273
        // places, and the break then shrinks to a space. Replacing first would have left two b's.
        QTest::newRow("280 with a break: cut first")
            << a270 + "\r\n" + QString(8, QLatin1Char('b')) << a270 + " b";
        // 272 letters and the CR reach the limit, so the LF is cut off. The CR left alone must
        // still become a space.
        QTest::newRow("cut between CR and LF") << a272 + "\r\nbbbbbbb" << a272 + " ";
        QTest::newRow("300 letters")
            << QString(300, QLatin1Char('x')) << QString(273, QLatin1Char('x'));
        QTest::newRow("Windows-1252") << QStringLiteral("Mañana €") << QStringLiteral("Mañana €");
        // Qt's toPlainText turns U+00A0 into an ordinary space, so this row fails if the text is
        // taken from there.
        QTest::newRow("no-break spaces stay")
            << QStringLiteral("10\u00A0h\u00A0Lunes") << QStringLiteral("10\u00A0h\u00A0Lunes");
        // Shift+Enter puts U+2028 into the text box, a line separator inside a paragraph. It has
        // no code in Windows-1252 and must become a space before encoding.
        QTest::newRow("Shift+Enter") << QStringLiteral("AAAA\u2028BBBB") << "AAAA BBBB";
        QTest::newRow("cut after Shift+Enter counted as two")
            << a272 + QStringLiteral("\u2028bbbbbbb") << a272 + " ";
    }
    void acceptTakesTheText() {
        QFETCH(QString, typed);
        QFETCH(QString, taken);
        Editor editor;
        OpenDialog open(editor);
        open.textBox()->setPlainText(typed);
        // Alignment and bold are changed along with the text to show that one accept delivers all
        // three.
        open.click(CellAlignRight);
        open.click(CellBold);
        open.click(CellAccept);
        QVERIFY(open.dialog.accepted());
        QVERIFY(!open.dialog.isVisible());
        QCOMPARE(editor.state.text, stored(taken));
        QCOMPARE(editor.state.alignment, std::int16_t(AlignRight));
        QCOMPARE(editor.state.committed.bold, 1);
    }

    void textOfTheCellIsShown() {
        Editor editor;
        Cell cell;
        cell.format = CellFormat{White, Black, "Arial", 10, 0, 0, 0, 0, 0};
        // The literal is split because a hex escape takes in every hex digit that follows: the "a"
        // after \xF1 would otherwise become part of the number.
        cell.text = "Ma\xF1"
                    "ana";
        cell.alignment = AlignJustified;
        editor.state.loadCellEditState(cell);
        OpenDialog open(editor);
        QCOMPARE(open.textBox()->toPlainText(), QStringLiteral("Mañana"));
        QVERIFY(open.control<QRadioButton>(CellAlignJustified)->isChecked());
    }

    void swatchTakesTheCapturedColour_data() {
        QTest::addColumn<int>("captured");
        QTest::addColumn<int>("result");
        // Black is also the starting value of the captured colour, so a press before any capture
        // paints the swatch black. Only -1 counts as no colour.
        QTest::newRow("never captured: black") << int(Black) << int(Black);
        QTest::newRow("captured green") << int(Green) << int(Green);
        QTest::newRow("no colour: ignored") << -1 << int(Red);
    }
    void swatchTakesTheCapturedColour() {
        QFETCH(int, captured);
        QFETCH(int, result);
        Editor editor;
        // Both sets start out red, a colour none of the captured values has, so an ignored press
        // can be told from one that took effect.
        editor.state.working.textColor = editor.state.committed.textColor = Red;
        editor.state.working.backColor = editor.state.committed.backColor = Red;
        OpenDialog open(editor);
        editor.captured = captured; // read when clicked
        open.clickSwatch(CellBackSwatch);
        QCOMPARE(editor.state.working.backColor, ColorRef(result));
        // A swatch press goes straight to the committed set as well, unlike a choice made in the
        // colour dialog.
        QCOMPARE(editor.state.committed.backColor, ColorRef(result));
        QCOMPARE(open.swatch(CellBackSwatch), ColorRef(result));
        // Checked between the two presses: the back swatch must not touch the text colour.
        QCOMPARE(editor.state.committed.textColor, Red);
        open.clickSwatch(CellTextSwatch);
        QCOMPARE(editor.state.committed.textColor, ColorRef(result));
        QCOMPARE(open.swatch(CellTextSwatch), ColorRef(result));
        // Text and background now have the same colour, so both images are a plain area of it.
        QCOMPARE(open.preview(), expectedPreview(QStringLiteral("Times New Roman"), 10, 0,
                                                 ColorRef(result), ColorRef(result)));
    }

    void chooserThenCancelLeavesTheCommittedColours() {
        Editor editor;
        OpenDialog open(editor);
        open.chooseColor(CellBackButton, Qt::red);
        open.chooseColor(CellTextButton, Qt::blue);
        // A colour from the chooser changes the working set and the preview, but waits for accept
        // before it is committed, so Cancel discards it.
        QCOMPARE(editor.state.working.backColor, Red);
        QCOMPARE(editor.state.working.textColor, rgb(0, 0, 255));
        QCOMPARE(open.swatch(CellBackSwatch), Red);
        QCOMPARE(open.preview(),
                 expectedPreview(QStringLiteral("Times New Roman"), 10, 0, rgb(0, 0, 255), Red));
        open.click(CellCancel);
        QVERIFY(!open.dialog.accepted());
        QVERIFY(!open.dialog.isVisible());
        QCOMPARE(editor.state.committed.backColor, White);
        QCOMPARE(editor.state.committed.textColor, Black);
    }

    void cancelledChoicesLeaveTheCommittedSet() {
        Editor editor;
        editor.captured = Green;
        OpenDialog open(editor);
        // This press commits green at once, while the italic and the text below are still pending
        // when Escape closes the dialog.
        open.clickSwatch(CellBackSwatch);
        open.click(CellItalic);
        open.textBox()->setPlainText(QStringLiteral("no"));
        QTest::keyClick(&open.dialog, Qt::Key_Escape);
        QVERIFY(!open.dialog.isVisible());
        QVERIFY(!open.dialog.accepted());
        // The swatch colour survives the cancel because it was committed by the press; italic and
        // the text do not.
        QCOMPARE(editor.state.committed.backColor, Green);
        QCOMPARE(editor.state.committed.italic, 0);
        QVERIFY(editor.state.text.empty());
    }

    void alignmentOutlivesACancelledEdit() {
        Editor editor;
        {
            OpenDialog open(editor);
            // preview() returns a reference to the control's own image, so a real copy is needed
            // to compare with later.
            const QImage before = open.preview().copy();
            // The radio button writes its alignment to the state immediately, and cancelling does
            // not take it back.
            open.click(CellAlignCenter);
            QCOMPARE(open.preview(), before); // not redrawn
            open.click(CellCancel);
        }
        Cell cell;
        cell.format = CellFormat{White, Black, "Arial", 10, 0, 0, 0, 0, 0};
        // A cell with alignment 0 leaves the state's current alignment alone when loaded, so the
        // centring from the cancelled edit is still there. A nonzero value, as in
        // textOfTheCellIsShown, replaces it.
        cell.alignment = 0;
        editor.state.loadCellEditState(cell);
        OpenDialog open(editor);
        QVERIFY(open.control<QRadioButton>(CellAlignCenter)->isChecked());
    }

    void focusComesBackOnReactivation() {
        Editor editor;
        OpenDialog open(editor);
        open.dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&open.dialog));
        open.textBox()->setFocus();
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        open.dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&open.dialog));
        // Focus may arrive a little after the window has become active, hence the repeated check.
        QTRY_COMPARE(QApplication::focusWidget(), open.textBox());
    }

    void closeRequestCancels() {
        Editor editor;
        bool accepted = true;
        // openCellEditor returns only when the dialog has closed, so the actions inside it are
        // registered beforehand.
        whenShown<CellPropertiesDialog>([](CellPropertiesDialog& dialog) {
            dialog.findChild<QCheckBox*>(QString::number(CellBold))->click();
            dialog.close();
        });
        accepted = openCellEditor(editor.state, editor.captured, editor.chooser);
        QVERIFY(!accepted);
        QCOMPARE(editor.state.committed.bold, 0);
    }
};

// The drawing area's presses reach the cell actions through the main window.
class TablePressTest : public QObject {
    Q_OBJECT

    struct Window {
        // Declared before the window, which works in this folder, so the folder is removed only
        // after the window is gone.
        QTemporaryDir folder;
        MainWindow window{folder.path() + "/"};
        int editorRuns = 0;
        QList<ColorRef> boxes;
        QStringList messages;
        // Runs in place of the cell editor and returns its result, false meaning cancelled. A test
        // can replace it to act while an edit is in progress.
        std::function<bool()> duringEdit = [] { return false; };

        Window() {
            // These replacements record the call and return at once; real modal boxes would hold
            // up the test until somebody closed them.
            window.cellEditor = [this](CellEditState&, const ColorRef&, ColorChooser&) {
                ++editorRuns;
                return duringEdit();
            };
            window.capturedColorBox = [this](ColorRef color) { boxes << color; };
            window.message = [this](QWidget*, const QString& text) { messages << text; };
            window.show();
        }
        // At an image position of the drawing area.
        void press(Qt::MouseButton button, QPoint at) {
            // The image starts one pixel inside the widget's border, so image (0, 0) is widget (1,
            // 1) and image x -1 is the border itself.
            QTest::mousePress(&window.drawingArea(), button, {}, at + QPoint(1, 1));
            QTest::mouseRelease(&window.drawingArea(), button, {}, at + QPoint(1, 1));
        }
        ColorRef shown(int x, int y) { return fromQRgb(window.drawingArea().image().pixel(x, y)); }
    };

private slots:
    void initTestCase() { installFontSubstitutions(); }

    void nothingBeforeATable() {
        Window w;
        w.press(Qt::LeftButton, {100, 100});
        w.press(Qt::RightButton, {100, 100});
        QCOMPARE(w.editorRuns, 0);
        QVERIFY(w.boxes.isEmpty());
    }

    void hitTestCountsFromInsideTheBorder() {
        Window w;
        w.window.core().newTable(6, 3);
        // In this mode a left press copies the cell instead of opening the editor, which makes the
        // cell that was hit readable from copySource.
        w.window.core().leftMouseMode = CopyCell;
        // Six columns of 163 pixels: x 162 still belongs to column 0 and 163 is the first of
        // column 1. Counting from the widget's edge would shift this by one.
        w.press(Qt::LeftButton, {163, 10});
        QCOMPARE(w.window.core().copySource, QPoint(1, 0));
        QCOMPARE(w.messages, QStringList{"Celda copiada ..."});
        w.press(Qt::LeftButton, {-1, 10}); // the border
        // 6 * 163 = 978 is the first position past the last column. It is inside the image but in
        // no cell, so no second message may appear.
        w.press(Qt::LeftButton, {978, 10});
        QCOMPARE(w.messages.size(), 1);
    }

    void quickDoublePressActsOnce_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("left: one editor") << Qt::LeftButton;
        QTest::newRow("right: one Color Captado box") << Qt::RightButton;
    }
    void quickDoublePressActsOnce() {
        QFETCH(Qt::MouseButton, button);
        Window w;
        w.window.core().newTable(6, 3);
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        // Through the platform window: press, release, double-click, release.
        QTest::mouseDClick(w.window.windowHandle(), button, {},
                           w.window.drawingArea().mapTo(&w.window, QPoint(101, 101)));
        // The replaced editor returns immediately, so the second press does not find an edit under
        // way and must be dropped for being part of a double click. The button under test adds to
        // one of the two counts.
        QCOMPARE(w.editorRuns + w.boxes.size(), 1);
    }

    void pressesOnTheBorderAreIgnored_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("at"); // image positions: the border lies at -1, 982 and 534
        // The border positions are widget x 0 and 983 and widget y 0 and 535, just outside an
        // image of 982 by 534.
        for (const auto& [name, button] :
             {std::pair{"left", Qt::LeftButton}, std::pair{"right", Qt::RightButton}}) {
            QTest::addRow("%s, left edge", name) << button << QPoint(-1, 100);
            QTest::addRow("%s, right edge", name) << button << QPoint(982, 100);
            QTest::addRow("%s, top edge", name) << button << QPoint(100, -1);
            QTest::addRow("%s, bottom edge", name) << button << QPoint(100, 534);
            QTest::addRow("%s, corner", name) << button << QPoint(982, 534);
        }
    }
    void pressesOnTheBorderAreIgnored() {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, at);
        Window w;
        w.window.core().newTable(6, 3);
        // Set to a known colour, so that a capture from the border would be noticed.
        w.window.core().capturedColor = Green;
        w.press(button, at);
        QCOMPARE(w.editorRuns, 0);
        QVERIFY(w.boxes.isEmpty());
        QCOMPARE(w.window.core().capturedColor, Green);
    }

    void rightPressesCaptureWhileTheEditorIsOpen() {
        Window w;
        // Set before newTable, so that the table is drawn with red lines.
        w.window.core().timetable().lineColor = Red;
        w.window.core().newTable(6, 3);
        // Called from inside the first left press, while that edit is still running. If the nested
        // left press were let through, it would start the editor again and again.
        w.duringEdit = [&w] {
            w.press(Qt::LeftButton, {300, 300}); // no second editor
            w.press(Qt::RightButton, {1, 100});  // the red outline
            return false;
        };
        w.press(Qt::LeftButton, {10, 10});
        QCOMPARE(w.editorRuns, 1);
        QCOMPARE(w.boxes, QList<ColorRef>{Red});
        QCOMPARE(w.window.core().capturedColor, Red);
        // The last pixel of the image, which lies beyond the table and is white. Capturing still
        // works once the editor has closed.
        w.press(Qt::RightButton, {981, 533});
        QCOMPARE(w.boxes.last(), White);
    }

    void editWithTheRealDialog() {
        Window w;
        w.window.cellEditor = openCellEditor;
        w.window.core().newTable(6, 3);
        // A real copy, because the drawing area goes on changing its own image.
        const QImage before = w.window.drawingArea().image().copy();
        whenShown<CellPropertiesDialog>([](CellPropertiesDialog& dialog) {
            dialog.findChild<QPushButton*>(QString::number(CellCancel))->click();
        });
        // Image (200, 200) lies in cell (1, 1), as the columns are 163 and the rows 176 pixels in
        // size. The cancelled edit must leave both picture and text untouched.
        w.press(Qt::LeftButton, {200, 200});
        QCOMPARE(w.window.drawingArea().image(), before);
        QVERIFY(w.window.core().timetable().cellAt(1, 1).text.empty());

        w.window.core().capturedColor = Green;
        whenShown<CellPropertiesDialog>([](CellPropertiesDialog& dialog) {
            QTest::mousePress(dialog.findChild<QWidget*>(QString::number(CellBackSwatch)),
                              Qt::LeftButton, {}, QPoint(5, 5));
            dialog.findChild<QPlainTextEdit*>(QString::number(CellTextBox))
                ->setPlainText(QStringLiteral("Recreo"));
            dialog.findChild<QPushButton*>(QString::number(CellAccept))->click();
        });
        w.press(Qt::LeftButton, {200, 200});
        QCOMPARE(w.window.core().timetable().cellAt(1, 1).text, std::string("Recreo"));
        // A point 100 pixels right and 150 down from the corner of cell (1, 1), low enough to show
        // the cell's fill and not its text.
        QCOMPARE(w.shown(163 + 100, 176 + 150), Green);
        QVERIFY(!w.window.core().editorOpen);
    }

    void acceptKeepsTheBytesOfAReadCell() {
        Window w;
        w.window.fileNamePrompt = [](QWidget*, EditorCore& core) {
            core.setWorkName("semana");
            return true;
        };
        // Answers every question with yes, so that saving and reading proceed without a dialog.
        w.window.question = [](QWidget*, const QString&) { return true; };
        w.window.cellEditor = openCellEditor;
        w.window.core().newTable(3, 2);
        // The letters after each \xA0 are not hex digits, so the escapes end where they should
        // without splitting the literal.
        const std::string text = "10\xA0h\xA0Lunes";
        w.window.core().timetable().cellAt(1, 0).text = text;
        w.window.onCommand(SaveCommand);
        const QString path = w.folder.filePath(QStringLiteral("semana.log"));
        const QByteArray saved = testsupport::fileBytes(path);
        // The text as stored: "10", A0, "h", A0, "Lunes" and a closing zero byte.
        QVERIFY(saved.contains(QByteArray::fromHex("3130A068A04C756E657300")));

        w.window.onCommand(ReadCommand);
        // Without this flag, a press that missed the cell would leave the text unchanged and the
        // test would pass for nothing.
        bool opened = false;
        whenShown<CellPropertiesDialog>([&opened](CellPropertiesDialog& dialog) {
            opened = true;
            dialog.findChild<QPushButton*>(QString::number(CellAccept))->click();
        });
        w.press(Qt::LeftButton, {400, 10}); // cell (1, 0) of 326-pixel columns
        QVERIFY(opened);
        QCOMPARE(w.window.core().timetable().cellAt(1, 0).text, text);
        w.window.onCommand(SaveCommand);
        // Comparing the whole file shows that accepting an unchanged cell alters neither its text
        // nor its format.
        QCOMPARE(testsupport::fileBytes(path), saved);
        QVERIFY(w.messages.isEmpty());
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int status = 0;
    {
        CellPropertiesTest dialog;
        // qExec returns the number of failures. Combining both results with OR makes the exit
        // status nonzero if either class fails, and the second class runs in any case; the status
        // itself is not a count.
        status |= QTest::qExec(&dialog, argc, argv);
    }
    {
        TablePressTest presses;
        status |= QTest::qExec(&presses, argc, argv);
    }
    return status;
}

#include "tst_ui_cellproperties.moc"
