/*
 * Sends synthetic keys and clicks to the main window and checks the focus cell, the commands it
 * sets off and the mark painted on it. The window must be active before keys are sent, because Qt
 * delivers them by focus. Hooks on the window replace dialogs and message boxes, so results are
 * read from recorded lists, from the core or from grabbed images. The temporary folder is the only
 * state the tests share.
 */
#include "draw/fontsetup.h"
#include "editor/cellcommands.h"
#include "support.h"
#include "ui/cellproperties/cellpropertiesdialog.h"
#include "ui/commandids.h"
#include "ui/drawingarea.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

using namespace quelvara;

namespace {

// The editor on screen and active, with a table of `columns` x `rows` from a dialog that is
// not shown; messages and the captured-colour box are recorded.
struct Editor {
    // The hooks are set before the window is shown. The dialog hook copies the two sizes because
    // it runs long after the constructor's parameters are gone.
    explicit Editor(const QString& folder, int columns = 7, int rows = 5) : window(folder) {
        window.newTableDialog = [columns, rows](Timetable&, const CellEditState&, ColorChooser&) {
            // The casts are needed because braces refuse to narrow an int variable. The leading
            // true marks the dialog as accepted.
            return NewTableChoice{true, static_cast<std::int16_t>(columns),
                                  static_cast<std::int16_t>(rows)};
        };
        window.message = [this](QWidget*, const QString& text) { messages << text; };
        window.capturedColorBox = [this](ColorRef color) { captured << color; };
        window.show();
        window.activateWindow();
    }
    // Waits with Qt's default timeout and returns false if the window never becomes active. Check
    // it before sending keys.
    bool ready() { return QTest::qWaitForWindowActive(&window); }
    void newTable() { window.onCommand(NewTableCommand); }
    // Goes to the native window rather than to a widget, so Tab order, menu keys and the current
    // focus decide who receives it.
    void key(int key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(window.windowHandle(), Qt::Key(key), modifiers);
    }
    DrawingArea& area() { return window.drawingArea(); }

    MainWindow window;
    QStringList messages;
    QList<ColorRef> captured;
};

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Must come before any window is built, so that standard paths resolve to test locations
        // and not to the user's own folders.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(folder.isValid());
        installFontSubstitutions();
    }

    void f10OpensOperaciones() {
        Editor editor(folder.path());
        QVERIFY(editor.ready());
        QMenu* operations = editor.window.menuBar()->actions().value(0)->menu();
        QCOMPARE(operations->title(), QStringLiteral("Operaciones"));
        editor.key(Qt::Key_F10);
        QTRY_COMPARE(QApplication::activePopupWidget(), operations);
        QCOMPARE(operations->activeAction()->text(), QStringLiteral("Nuevo")); // Return chooses it
        // Sent to the menu itself, so that no popup is left open to take the keys of later tests.
        QTest::keyClick(operations, Qt::Key_Escape);
        QTRY_VERIFY(!operations->isVisible());
    }

    // Everything from the keyboard: Tab to the area, arrows to a cell, Enter opens the cell
    // editor on it, type, Aceptar.
    void cellEditedFromTheKeyboardAlone() {
        Editor editor(folder.path());
        QVERIFY(editor.ready());
        editor.newTable();
        // Without this the area might already have the focus, and the check after Tab would prove
        // nothing.
        editor.area().clearFocus();
        editor.key(Qt::Key_Tab);
        QVERIFY(editor.area().hasFocus());
        // From (0, 0) the path is (1, 0), (2, 0), (2, 1), (1, 1), (2, 1), so three of the four
        // directions are used.
        for (int key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right})
            editor.key(key);
        QCOMPARE(editor.area().focusCell(), QPoint(2, 1));

        bool shown = false;
        // Registered before Return is pressed, because the dialog has opened and closed by the
        // time that key call returns.
        whenShown<CellPropertiesDialog>([&shown](CellPropertiesDialog& dialog) {
            shown = dialog.windowTitle() == QStringLiteral("Propiedades Texto");
            QTest::keyClicks(dialog.findChild<QPlainTextEdit*>(QStringLiteral("10310")), "Recreo");
            QTest::keyClick(dialog.findChild<QPushButton*>(QStringLiteral("10280")), Qt::Key_Space);
        });
        editor.key(Qt::Key_Return);
        QVERIFY(shown);
        const Timetable& table = editor.window.core().timetable();
        QCOMPARE(table.cellAt(2, 1).text, std::string("Recreo"));
        // The arrows crossed both of these cells, so text in either would mean that the editor
        // opened on an earlier focus cell.
        QCOMPARE(table.cellAt(1, 1).text, std::string());
        QCOMPARE(table.cellAt(2, 0).text, std::string());
    }

    // The keys act as presses at the focus cell's centre through the same routing as the mouse.
    void keysPressTheFocusCell_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        // True expects the result of a left press, a copied cell; false expects that of a right
        // press, a captured colour.
        QTest::addColumn<bool>("left");
        QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << true;
        // The keypad key carries its own modifier, so a handler that accepts only unmodified keys
        // would miss it.
        QTest::newRow("keypad Enter")
            << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
        QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << true;
        QTest::newRow("Shift+F10")
            << int(Qt::Key_F10) << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
        QTest::newRow("Menu") << int(Qt::Key_Menu) << Qt::KeyboardModifiers() << false;
    }
    void keysPressTheFocusCell() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, left);
        Editor editor(folder.path());
        QVERIFY(editor.ready());
        editor.newTable();
        // In copy mode a left press gives a message and a source cell; in the starting edit mode
        // it would open the cell editor.
        editor.window.onCommand(CopyCellCommand);
        // Cell (3, 2) red, so that the colour under the press tells where it was.
        EditorCore& core = editor.window.core();
        core.timetable().cellAt(3, 2).format.backColor = rgb(255, 0, 0);
        // The capture reads the drawn image, so changing the cell's format alone would not be
        // enough.
        redrawAfterCellChange(core, QPoint(3, 2));
        editor.area().setFocus();
        editor.area().setFocusCell(QPoint(3, 2));

        editor.key(key, modifiers);
        if (left) {
            QCOMPARE(editor.messages, QStringList{QStringLiteral("Celda copiada ...")});
            QCOMPARE(core.copySource, QPoint(3, 2));
            QVERIFY(editor.captured.isEmpty());
        } else {
            QCOMPARE(editor.captured, QList<ColorRef>{rgb(255, 0, 0)});
            QVERIFY(editor.messages.isEmpty());
            QVERIFY(QApplication::activePopupWidget() == nullptr); // not F10's menu
        }
    }

    void arrowsStayInsideTheGrid() {
        Editor editor(folder.path(), 3, 2);
        QVERIFY(editor.ready());
        editor.newTable();
        editor.area().setFocus();
        editor.key(Qt::Key_Left);
        editor.key(Qt::Key_Up);
        QCOMPARE(editor.area().focusCell(), QPoint(0, 0));
        // Five steps exceed both sizes of the 3 x 2 table, so the focus has to stop at column 2
        // and row 1 without wrapping.
        for (int i = 0; i < 5; ++i) {
            editor.key(Qt::Key_Right);
            editor.key(Qt::Key_Down);
        }
        QCOMPARE(editor.area().focusCell(), QPoint(2, 1));
        // A smaller table keeps the focus cell inside it.
        editor.window.newTableDialog = [](Timetable&, const CellEditState&, ColorChooser&) {
            return NewTableChoice{true, 2, 1};
        };
        // The focus goes from (2, 1) to (1, 0), the nearest cell of the 2 x 1 table, rather than
        // back to (0, 0).
        editor.newTable();
        QCOMPARE(editor.area().focusCell(), QPoint(1, 0));
    }

    void clickMovesTheFocusCell() {
        Editor editor(folder.path());
        QVERIFY(editor.ready());
        editor.newTable();
        editor.window.onCommand(CopyCellCommand);
        // Column 4 from x = 560, row 3 from y = 318, in the image inside the border.
        QTest::mouseClick(&editor.area(), Qt::LeftButton, {}, QPoint(1 + 600, 1 + 330));
        QVERIFY(editor.area().hasFocus());
        QCOMPARE(editor.area().focusCell(), QPoint(4, 3));
        editor.key(Qt::Key_Space);
        // One message comes from the click, which also presses the cell, and one from Space.
        QCOMPARE(editor.messages.size(), 2);
        QCOMPARE(editor.window.core().copySource, QPoint(4, 3));
    }

    void keysDoNothingBeforeATable() {
        Editor editor(folder.path());
        QVERIFY(editor.ready());
        int opened = 0;
        // Counts the calls instead of opening a dialog, so an unwanted one fails the check rather
        // than blocking the test.
        editor.window.cellEditor = [&opened](CellEditState&, const ColorRef&, ColorChooser&) {
            ++opened;
            return false;
        };
        editor.key(Qt::Key_Tab);
        QVERIFY(editor.area().hasFocus());
        for (int key : {Qt::Key_Down, Qt::Key_Return, Qt::Key_Space, Qt::Key_Menu})
            editor.key(key);
        editor.key(Qt::Key_F10, Qt::ShiftModifier);
        QCOMPARE(opened, 0);
        QVERIFY(editor.captured.isEmpty());
        QCOMPARE(editor.area().focusCell(), QPoint(0, 0));
    }

    // The mark is painted over the shown image only: the image the colour capture reads and the
    // table bitmap the export writes stay as the table drew them.
    void focusCellIsDrawnOnScreenOnly() {
        Editor editor(folder.path());
        QVERIFY(editor.ready());
        editor.newTable();
        // Holding QImage copies is enough: they share pixels until one side is painted on, and
        // then keep the old content.
        const QImage image = editor.area().image();
        const QImage bitmap = editor.window.core().tableRenderer().tableBitmap();
        editor.area().clearFocus();
        const QImage unfocused = editor.area().grab().toImage();

        editor.area().setFocus();
        editor.key(Qt::Key_Right);
        editor.key(Qt::Key_Down);
        const QRect cell = editor.area().cellRect(QPoint(1, 1));
        // In the image, cell (1, 1) starts at 1 + 140 = 141 and 1 + 106 = 107; the other 1 is the
        // widget's border.
        QCOMPARE(cell, QRect(1 + 141, 1 + 107, 140, 106));
        const QImage focused = editor.area().grab().toImage();
        QVERIFY(focused != unfocused);
        // The mark runs along the cell's inside, two pixels in from its lines (widget pixels).
        const int markRow = cell.top() + 2;
        int marked = 0;
        // Covers x = 144 to 278, 135 pixels. Asking for more than 20 changed ones lets a broken
        // line count as a mark.
        for (int x = cell.left() + 2; x < cell.right() - 2; ++x) {
            if (focused.pixel(x, markRow) != unfocused.pixel(x, markRow))
                ++marked;
        }
        QVERIFY2(marked > 20, qPrintable(QString::number(marked)));

        QCOMPARE(editor.area().image(), image);
        QCOMPARE(editor.window.core().tableRenderer().tableBitmap(), bitmap);
        EditorCore& core = editor.window.core();
        // The image has no border: one pixel up and left of the widget's.
        captureColor(core, QPoint(cell.left() + 3 - 1, markRow - 1));
        // The point read is (144, 109) in the image, which lies under the mark's row, so white
        // shows that the mark is not in the image.
        QCOMPARE(core.capturedColor, White);

        editor.area().clearFocus();
        QTRY_COMPARE(editor.area().grab().toImage(), unfocused);
    }

private:
    QTemporaryDir folder;
};

// The class has Q_OBJECT in a .cpp file, so its generated moc code has to be included below.
QTEST_MAIN(KeyboardTest)
#include "tst_ui_keyboard.moc"
