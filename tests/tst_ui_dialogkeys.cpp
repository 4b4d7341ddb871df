/*
 * Works five dialogs from the keyboard: which button Enter presses, the order of Tab, and what
 * keys do on the swatches, the palette and the file name box. Tests make an Editor holding the
 * data, have it open a dialog of the wanted kind, then send keys to the dialog's window so that
 * they reach whatever has the focus. Results are read from the focused control's id, from the
 * Editor's members or from a control's image. The Editor is declared before the dialog, so that
 * the dialog is destroyed first.
 */
#include "document/timetable.h"
#include "draw/colorconv.h"
#include "draw/fontsetup.h"
#include "editor/celleditstate.h"
#include "editor/editorcore.h"
#include "support.h"
#include "ui/capturedcolor/capturedcolorbox.h"
#include "ui/cellproperties/cellpropertiesdialog.h"
#include "ui/colorchooser/colorchooser.h"
#include "ui/controls/fontlist.h"
#include "ui/controls/imagecontrol.h"
#include "ui/favourites/favouritesdialog.h"
#include "ui/fileprompt/filenameprompt.h"
#include "ui/newtable/newtabledialog.h"

#include <QColorDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>
#include <memory>
#include <vector>

using namespace quelvara;

namespace {

// Chooses the dialog Editor::open builds, and serves as a column type in the data tables.
enum class Dialog { CellProperties, NewTable, CapturedColor, Favourites, FileName };

// Everything the dialogs work on, and one dialog of each kind built on it.
struct Editor {
    // Members are built in the order written and destroyed in reverse, so the settings are in
    // place before the others exist and outlast them.
    testsupport::PrivateSettings settings;
    QTemporaryDir folder;
    CellEditState state;
    Timetable document;
    // Shared by the dialogs and the tests: a test sets it before opening to choose the colour a
    // swatch applies, or reads it afterwards to see what the palette captured.
    ColorRef captured = Black;
    ColorChooser chooser;
    // Used here by the file name prompt, whose tests look at no more than the name kept in the
    // core, so no real folder is needed.
    EditorCore core{QStringLiteral("/nowhere/")};
    QWidget owner;

    // The caller owns the dialog, but it works on this Editor's members and must not outlive them.
    std::unique_ptr<QDialog> open(Dialog kind) {
        switch (kind) {
        case Dialog::CellProperties:
            return std::make_unique<CellPropertiesDialog>(state, captured, chooser, fontFamilies());
        case Dialog::NewTable:
            return std::make_unique<NewTableDialog>(document, state, chooser);
        case Dialog::CapturedColor:
            return std::make_unique<CapturedColorBox>(captured);
        case Dialog::Favourites:
            return std::make_unique<FavouritesDialog>(folder.path() + QLatin1Char('/'), captured,
                                                      chooser);
        case Dialog::FileName:
            return std::make_unique<FileNamePrompt>(core, &owner);
        }
        // The switch covers the five kinds, so this is reached just for a value outside the enum.
        return nullptr;
    }
};

// Presses Tab until `target` has the focus; false when a round of the dialog never reaches it.
bool tabTo(QDialog& dialog, QWidget* target) {
    // Sends no key when the target already has the focus. The longest round listed in this file
    // has 15 stops, so 40 presses go round it more than twice before giving up.
    for (int i = 0; i < 40 && dialog.focusWidget() != target; ++i)
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Tab);
    return dialog.focusWidget() == target;
}

// The id of the control holding the focus (a list's own text field counts as the list).
int focusedId(const QDialog& dialog) {
    // The focus may sit in an inner widget without a numeric name, so the search climbs through
    // the parents to the first one whose object name is a number. It gives 0 when it meets none
    // before the dialog, or when nothing has the focus.
    for (const QWidget* widget = dialog.focusWidget(); widget && widget != &dialog;
         widget = widget->parentWidget()) {
        bool isId = false;
        const int id = widget->objectName().toInt(&isId);
        if (isId)
            return id;
    }
    return 0;
}

// Reads the control's own image rather than the screen, so a focus mark painted over it does not
// show here. `at` must lie inside the image.
ColorRef shown(ImageControl& control, QPoint at) {
    return fromQRgb(control.image().pixel(at));
}

// The last constructor argument marks the press as auto-repeated, as when a key is held down. It
// is sent straight to the widget, since keyClick makes an ordinary press and release.
void sendAutoRepeatedReturn(QWidget* focused) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
    QCoreApplication::sendEvent(focused, &press);
}

} // namespace

// Needed before Dialog can be used with addColumn and QFETCH; the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(Dialog)

class DialogKeysTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests, so that each dialog is built with the same font substitutions.
    void initTestCase() { installFontSubstitutions(); }

    // `buttons` is how many push buttons the dialog must hold, so that one added or lost is
    // noticed rather than left out of the loop.
    void enterPressesTheFocusedButton_data() {
        QTest::addColumn<Dialog>("kind");
        QTest::addColumn<int>("buttons");
        QTest::newRow("Propiedades Texto") << Dialog::CellProperties << 4;
        QTest::newRow("Nuevo Horario") << Dialog::NewTable << 3;
        QTest::newRow("Color Captado") << Dialog::CapturedColor << 1;
        QTest::newRow("Tus Colores Favoritos") << Dialog::Favourites << 3;
        QTest::newRow("Nombre del fichero") << Dialog::FileName << 2;
    }
    void enterPressesTheFocusedButton() {
        QFETCH(Dialog, kind);
        QFETCH(int, buttons);
        Editor editor;
        const std::unique_ptr<QDialog> dialog = editor.open(kind);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        const QList<QPushButton*> found = dialog->findChildren<QPushButton*>();
        QCOMPARE(found.size(), buttons);
        // Only the presses are counted here, not what the dialog does with them.
        std::vector<std::unique_ptr<QSignalSpy>> clicks;
        for (QPushButton* button : found) {
            // Inside a QDialog push buttons are autoDefault unless told otherwise, and Enter in
            // another control could then press one of them.
            QVERIFY(!button->autoDefault());
            // A disabled button takes neither focus nor clicks, and the favourites dialog's store
            // button starts out disabled.
            button->setEnabled(true);
            // Drops the dialog's own handlers, so that a press does not close it in mid-test. This
            // must come before the spy is attached, or the spy would be disconnected too.
            QObject::disconnect(button, &QPushButton::clicked, nullptr, nullptr);
            clicks.push_back(std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
        }
        // Gives the counts of all the buttons together, so that comparing them also shows that no
        // other button was pressed.
        const auto counts = [&clicks] {
            QList<qsizetype> sizes;
            for (const auto& spy : clicks)
                sizes << spy->size();
            return sizes;
        };
        // Running totals: Return and keypad Enter add 2 and Space adds 1. With two buttons the
        // counts go {2, 0}, {3, 0}, {3, 2}, {3, 3}.
        QList<qsizetype> expected(found.size(), 0);
        for (qsizetype i = 0; i < found.size(); ++i) {
            found[i]->setFocus();
            QCOMPARE(dialog->focusWidget(), found[i]);
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
            // Keypad Enter carries KeypadModifier by nature, so that one modifier must not stop it
            // from pressing the button.
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Enter, Qt::KeypadModifier);
            sendAutoRepeatedReturn(found[i]); // a held key presses once
            expected[i] += 2;
            QCOMPARE(counts(), expected);
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Space); // as Space does
            expected[i] += 1;
            QCOMPARE(counts(), expected);
            // With a modifier, Enter is some other command and presses nothing.
            for (const Qt::KeyboardModifier modifier :
                 {Qt::ControlModifier, Qt::AltModifier, Qt::ShiftModifier}) {
                QTest::keyClick(dialog->windowHandle(), Qt::Key_Return, modifier);
                QTest::keyClick(dialog->windowHandle(), Qt::Key_Enter,
                                modifier | Qt::KeypadModifier);
                QCOMPARE(counts(), expected);
            }
        }
    }

    // Tab goes top to bottom and left to right, the dialog's closing buttons last, and round
    // again; Shift+Tab the other way.
    void tabFollowsReadingOrder_data() {
        QTest::addColumn<Dialog>("kind");
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("Propiedades Texto")
            << Dialog::CellProperties
            << QList<int>{CellFontList,   CellSizeList,   CellBold,       CellItalic,
                          CellUnderline,  CellStrikeOut,  CellLeading,    CellBackButton,
                          CellBackSwatch, CellTextButton, CellTextSwatch, CellTextBox,
                          CellAlignLeft, // the options are one stop, the chosen one
                          CellCancel,     CellAccept};
        // The line colour swatch is missing from this round on purpose of the list: unlike the two
        // swatches of the cell dialog, it is no Tab stop.
        QTest::newRow("Nuevo Horario")
            << Dialog::NewTable
            << QList<int>{NewTableColumnsBox,    NewTableRowsBox, NewTableColorButton,
                          NewTableThicknessList, NewTableCancel,  NewTableAccept};
        QTest::newRow("Color Captado")
            << Dialog::CapturedColor << QList<int>{CapturedSwatch, CapturedAccept};
        QTest::newRow("Tus Colores Favoritos")
            << Dialog::Favourites
            << QList<int>{FavouritesPaletteArea, FavouritesStoreButton, FavouritesResetButton,
                          FavouritesExitButton};
        QTest::newRow("Nombre del fichero")
            << Dialog::FileName << QList<int>{FileNameBox, FileNameAccept, FileNameCancel};
    }
    void tabFollowsReadingOrder() {
        QFETCH(Dialog, kind);
        QFETCH(QList<int>, order);
        Editor editor;
        const std::unique_ptr<QDialog> dialog = editor.open(kind);
        dialog->show();
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        // "Archivar" takes no focus until there is something to store.
        if (auto* store = dialog->findChild<QPushButton*>(QString::number(FavouritesStoreButton)))
            store->setEnabled(true);
        // Starts with the control focused on opening and adds one for each Tab, so it holds one
        // entry more than `order`; after a full round the last equals the first.
        QList<int> walked{focusedId(*dialog)};
        for (qsizetype i = 0; i < order.size(); ++i) {
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Tab);
            walked << focusedId(*dialog);
        }
        // One round from wherever the focus starts: turned to start where `order` does.
        QCOMPARE(walked.first(), walked.last());
        walked.removeLast();
        // For the captured colour dialog, which opens on its button, `walked` is {CapturedAccept,
        // CapturedSwatch}. `start` is 1, and joining the part from 1 to the part before it gives
        // {CapturedSwatch, CapturedAccept}, as in `order`.
        const qsizetype start = walked.indexOf(order.first());
        QVERIFY(start >= 0);
        QCOMPARE(walked.mid(start) + walked.first(start), order);
        // The focus is back where the round began. Going backwards and putting each stop in front
        // rebuilds the forward order: from CapturedAccept the list becomes {CapturedSwatch}, then
        // {CapturedAccept, CapturedSwatch}.
        QList<int> back;
        for (qsizetype i = 0; i < order.size(); ++i) {
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Backtab);
            back.prepend(focusedId(*dialog));
        }
        QCOMPARE(back, walked);
    }

    void drawingControlsTakeTheFocusByTab_data() {
        QTest::addColumn<Dialog>("kind");
        QTest::addColumn<int>("id");
        // The cast matters: a value streamed into a row must have exactly the type of its column,
        // here int and not the enum of ids.
        QTest::newRow("background swatch") << Dialog::CellProperties << int(CellBackSwatch);
        QTest::newRow("text swatch") << Dialog::CellProperties << int(CellTextSwatch);
        QTest::newRow("captured colour") << Dialog::CapturedColor << int(CapturedSwatch);
        QTest::newRow("palette") << Dialog::Favourites << int(FavouritesPaletteArea);
    }
    void drawingControlsTakeTheFocusByTab() {
        QFETCH(Dialog, kind);
        QFETCH(int, id);
        Editor editor;
        const std::unique_ptr<QDialog> dialog = editor.open(kind);
        dialog->show();
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        auto* control = dialog->findChild<ImageControl*>(QString::number(id));
        if (kind == Dialog::CapturedColor) // Enter at once closes it, as before
            QCOMPARE(dialog->focusWidget()->objectName(), QString::number(CapturedAccept));
        QVERIFY(tabTo(*dialog, control));
        // The focus mark shows on screen, never in the image, and only while focused.
        const auto onScreen = [control] {
            // contentsRect leaves the frame out, so that the grab covers the same area as the
            // image. Both need the same pixel format for the comparison to work.
            return control->grab(control->contentsRect())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        // A deep copy to compare with, unaffected by whatever the control paints later.
        const QImage drawn = control->image().copy();
        QVERIFY(onScreen() != drawn);
        QCOMPARE(control->image(), drawn);
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Tab);
        // Once the focus has moved on, the mark must be gone, leaving the screen equal to the
        // image again.
        QVERIFY(!control->hasFocus());
        QCOMPARE(onScreen(), drawn);
    }

    void swatchesTakeTheCapturedColourByKey_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
    }
    void swatchesTakeTheCapturedColourByKey() {
        QFETCH(int, key);
        Editor editor;
        // Neither the white nor the black the cell colours start with, so both changes can be
        // seen.
        editor.captured = rgb(0, 200, 0);
        const std::unique_ptr<QDialog> dialog = editor.open(Dialog::CellProperties);
        dialog->show();
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        const testsupport::ChooserGuard chooser;
        // The text swatch comes first because the check inside expects the background to be white
        // still on both passes; its own key is pressed last.
        for (int id : {int(CellTextSwatch), int(CellBackSwatch)}) {
            QVERIFY(tabTo(*dialog, dialog->findChild<QWidget*>(QString::number(id))));
            QTest::keyClick(dialog->windowHandle(), Qt::Key_F10, Qt::ShiftModifier); // nothing
            QCOMPARE(editor.state.working.backColor, White);
            QTest::keyClick(dialog->windowHandle(), Qt::Key(key));
        }
        // The key applies the captured colour directly, without opening the chooser, and the
        // colour reaches `committed` while the dialog is still open.
        QVERIFY(!chooser.opened());
        QVERIFY(dialog->isVisible());
        QCOMPARE(editor.state.committed.backColor, rgb(0, 200, 0));
        QCOMPARE(editor.state.committed.textColor, rgb(0, 200, 0));
    }

    void paletteFromTheKeyboard() {
        Editor editor;
        const std::unique_ptr<QDialog> dialog = editor.open(Dialog::Favourites);
        auto& favourites = static_cast<FavouritesDialog&>(*dialog);
        dialog->show();
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        auto* palette = dialog->findChild<ImageControl*>(QString::number(FavouritesPaletteArea));
        QVERIFY(tabTo(*dialog, palette));
        QWindow* window = dialog->windowHandle();
        // From (0, 0) Left and Up have nowhere to go and do not wrap round; two Rights and one
        // Down then lead to column 2, row 1.
        for (Qt::Key key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down})
            QTest::keyClick(window, key);
        QCOMPARE(palette->focusSquare(), QPoint(2, 1));
        for (int i = 0; i < 20; ++i)
            QTest::keyClick(window, Qt::Key_Down); // stops at the last row
        QCOMPARE(palette->focusSquare(), QPoint(2, 9));

        // Arranged before the key press, because the line after the press already expects the
        // chooser to have been answered.
        whenShown<QColorDialog>([](QColorDialog& chooser) {
            chooser.setCurrentColor(QColor(255, 0, 0));
            chooser.accept();
        });
        QTest::keyClick(window, Qt::Key_Return);
        QCOMPARE(favourites.palette().square(2, 9).color, rgb(255, 0, 0));
        QVERIFY(favourites.paletteChanged());
        // The middle of column 2, row 9, where the square's own colour is drawn and not the gap
        // around it.
        const QPoint centre(2 * SquareSize + SquareSize / 2, 9 * SquareSize + SquareSize / 2);
        QCOMPARE(shown(*palette, centre), rgb(255, 0, 0)); // shown at once

        QTest::keyClick(window, Qt::Key_Up);
        QTest::keyClick(window, Qt::Key_Menu); // captures from (2, 8): still white
        QCOMPARE(editor.captured, White);
        QTest::keyClick(window, Qt::Key_Down);
        // Shift+F10 captures just as the Menu key does, this time from the square that was turned
        // red.
        QTest::keyClick(window, Qt::Key_F10, Qt::ShiftModifier);
        QCOMPARE(editor.captured, rgb(255, 0, 0));

        // The focus square is drawn on the screen only, in the gaps round square (2, 9).
        dialog->activateWindow(); // the closed chooser may leave no window active here
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        QVERIFY(palette->hasFocus());
        const QImage screen =
            palette->grab(palette->contentsRect()).toImage().convertToFormat(QImage::Format_RGB32);
        // QRect::right() is left + width - 1, hence the + 1 below: the mark's lines run at left
        // and left + SquareSize, and likewise from top to bottom.
        const QRect mark(2 * SquareSize + 2, 9 * SquareSize + 2, SquareSize, SquareSize);
        int differing = 0;
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x)
                if (screen.pixel(x, y) != palette->image().pixel(x, y)) {
                    ++differing;
                    QVERIFY(x == mark.left() || x == mark.right() + 1 || y == mark.top() ||
                            y == mark.bottom() + 1);
                    // The image is white under each pixel of the mark, so the mark covers no part
                    // of a coloured square.
                    QCOMPARE(shown(*palette, {x, y}), White);
                }
        // Without this the loop would also pass when no mark had been drawn at all.
        QVERIFY(differing > 20);
    }

    void fileNameFromTheKeyboardOnly() {
        Editor editor;
        // Noted inside the callback and checked after the prompt has closed, since a failed check
        // in the lambda would leave just the lambda.
        bool enterInTheBoxLeftItOpen = false;
        // askWorkName returns when the prompt is finished, so the keys to send must be arranged
        // beforehand.
        whenShown<FileNamePrompt>([&](FileNamePrompt& prompt) {
            QWindow* window = prompt.windowHandle();
            // No Tab is needed first: the prompt opens with the focus in its text box.
            for (char c : {'p', 'l', 'a', 'n'})
                QTest::keyClick(window, c);
            QTest::keyClick(window, Qt::Key_Return); // in the text box: no default button
            enterInTheBoxLeftItOpen = prompt.isVisible();
            QTest::keyClick(window, Qt::Key_Tab);
            // One Tab from the box leads to the accepting button, as in the order listed for this
            // dialog above.
            QCOMPARE(prompt.focusWidget()->objectName(), QStringLiteral("7003"));
            QTest::keyClick(window, Qt::Key_Return);
            if (prompt.isVisible()) // Enter pressed nothing: leave without a name
                prompt.findChild<QPushButton*>(QStringLiteral("7004"))->click();
        });
        QVERIFY(askWorkName(&editor.owner, editor.core));
        QVERIFY(enterInTheBoxLeftItOpen);
        // Four letters typed and the button pressed by Enter must leave exactly that name in the
        // core.
        QCOMPARE(editor.core.workName(), std::string("plan"));
    }
};

QTEST_MAIN(DialogKeysTest)
#include "tst_ui_dialogkeys.moc"
