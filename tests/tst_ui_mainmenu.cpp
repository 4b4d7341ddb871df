/*
 * Checks the main menu's structure, its enabled items and check marks, and the mouse modes that
 * its items set in the core. The windows are never shown: tests trigger actions or call the
 * command handler, then read the result back through one snapshot helper. Menu contents are turned
 * into a single line of text, so that one comparison covers order, titles and ids. Where a test
 * creates a table, a hook answers in place of the dialog and has to be set before the command is
 * triggered.
 */
#include "ui/commandids.h"
#include "ui/mainwindow.h"
#include "ui/menucheckstyle.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStandardPaths>
#include <QStyleOptionMenuItem>
#include <QTemporaryDir>
#include <QtTest>

using namespace quelvara;

namespace {

// Looks at one level only and returns null if no submenu has exactly this title. A plain item with
// the same text is passed over. The menu still belongs to its owner.
QMenu* submenu(const QList<QAction*>& items, const QString& title) {
    for (QAction* item : items) {
        if (item->menu() != nullptr && item->text() == title) {
            return item->menu();
        }
    }
    return nullptr;
}

// The items of a menu, one word each: "-" a separator, "Title>" a submenu, "Text=id" an item
// whose objectName and data both carry id.
QString describe(const QList<QAction*>& items) {
    QStringList words;
    for (const QAction* item : items) {
        // Tested first, since a separator would otherwise fall through to the last branch and be
        // listed as an item.
        if (item->isSeparator()) {
            words << QStringLiteral("-");
        } else if (item->menu() != nullptr) {
            words << item->text() + QLatin1Char('>');
        } else if (item->data().toString() != item->objectName()) {
            // Puts the disagreement into the compared text, so a failing comparison shows which
            // item has it.
            words << item->text() + QStringLiteral("=mismatched ids");
        } else {
            words << item->text() + QLatin1Char('=') + item->objectName();
        }
    }
    return words.join(QLatin1Char('|'));
}

// A copy of the menu's state at one moment; later commands do not change it.
struct MarksAndStates {
    bool save = false;
    bool exportBitmap = false;
    QList<int> checked;
};

MarksAndStates marksAndStates(const MainWindow& window) {
    const MainMenu& menu = window.mainMenu();
    MarksAndStates result{
        menu.action(SaveCommand)->isEnabled(), menu.action(ExportCommand)->isEnabled(), {}};
    // The ids are asked in a fixed order, left-button items before right-button ones, so `checked`
    // does not depend on the order in which they were chosen.
    for (int id : {EditCellCommand, CopyCellCommand, PasteCellCommand, CaptureColorCommand,
                   FavouriteColorsCommand}) {
        if (menu.action(id)->isChecked()) {
            result.checked << id;
        }
    }
    return result;
}

} // namespace

class MainMenuTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Affects the whole process, so it is done once, ahead of the first window.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(folder.isValid());
    }

    void menusHoldTheirItemsInOrder_data() {
        // The titles to go down through from the menu bar; an empty path describes the bar itself.
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QString>("items");
        QTest::newRow("bar") << QStringList{} << "Operaciones>|Raton>";
        QTest::newRow("Operaciones")
            << QStringList{"Operaciones"}
            << "Nuevo=1003|-|Leer=1007|-|Grabar=1006|-|Exportar a Bitmap Cortado=1010|-|"
               "Autor=1005|-|Salir=1002";
        QTest::newRow("Raton") << QStringList{"Raton"} << "Izquierda>|Derecha>";
        // Goes from the bar to the actions of "Raton", then to those of "Izquierda", and describes
        // the latter.
        QTest::newRow("Izquierda")
            << QStringList{"Raton", "Izquierda"}
            << "Editar Texto y Colores=1009|Copiar celda=1011|Pegar celda=1012";
        QTest::newRow("Derecha") << QStringList{"Raton", "Derecha"}
                                 << "Captar Color=1015|Mis Colores Favoritos=1016";
    }
    void menusHoldTheirItemsInOrder() {
        QFETCH(QStringList, path);
        QFETCH(QString, items);
        MainWindow window(folder.path() + QLatin1Char('/'));
        QList<QAction*> level = window.menuBar()->actions();
        for (const QString& title : path) {
            QMenu* menu = submenu(level, title);
            // Stops the test at a title that is not found, before the null menu is used on the
            // next line.
            QVERIFY2(menu, qPrintable(title));
            level = menu->actions();
        }
        QCOMPARE(describe(level), items);
    }

    void mouseItemsAreGroupedOptions() {
        MainWindow window(folder.path() + QLatin1Char('/'));
        const MainMenu& menu = window.mainMenu();
        // The first list holds the left-button choices and the second the right-button ones.
        for (const auto& group : {QList<int>{EditCellCommand, CopyCellCommand, PasteCellCommand},
                                  QList<int>{CaptureColorCommand, FavouriteColorsCommand}}) {
            const QActionGroup* options = menu.action(group.first())->actionGroup();
            QVERIFY(options);
            for (int id : group) {
                QVERIFY(menu.action(id)->isCheckable());
                QCOMPARE(menu.action(id)->actionGroup(), options);
            }
            // Equal sizes mean that the group holds nothing else. If all five items shared one
            // group, its size would be 5 and not 3 or 2.
            QCOMPARE(options->actions().size(), group.size());
        }
    }

    // Each entry of `dialogAnswers` answers one "Nuevo"; an accepted one is 7 x 5.
    void tableCommandsFollowTheTable_data() {
        QTest::addColumn<QList<bool>>("dialogAnswers");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("caption");
        // Seven columns of 140 fill 980 pixels and five rows of 106 fill 530.
        const QString size = QStringLiteral("Ancho : 140 Alto : 106 filas : 5 columnas : 7");
        QTest::newRow("start-up") << QList<bool>{} << false << "Horario";
        QTest::newRow("Nuevo") << QList<bool>{true} << true << size;
        QTest::newRow("Nuevo cancelled") << QList<bool>{false} << false << "Horario";
        // The second answer cancels, which has to leave the first table, its caption and the
        // enabled items as they were.
        QTest::newRow("cancelled after a table") << QList<bool>{true, false} << true << size;
    }
    void tableCommandsFollowTheTable() {
        QFETCH(QList<bool>, dialogAnswers);
        QFETCH(bool, enabled);
        QFETCH(QString, caption);
        MainWindow window(folder.path() + QLatin1Char('/'));
        bool answer = false;
        // Reads `answer` by reference at the time of the call, so one hook serves every entry. A
        // default NewTableChoice stands for a cancelled dialog.
        window.newTableDialog = [&](Timetable&, const CellEditState&, ColorChooser&) {
            return answer ? NewTableChoice{true, 7, 5} : NewTableChoice{};
        };
        for (bool accepted : dialogAnswers) {
            // Set before the trigger, because the hook runs inside it.
            answer = accepted;
            window.mainMenu().action(NewTableCommand)->trigger();
        }
        const MarksAndStates now = marksAndStates(window);
        QCOMPARE(now.save, enabled);
        QCOMPARE(now.exportBitmap, enabled);
        QCOMPARE(window.core().hasTable(), enabled);
        QCOMPARE(window.windowTitle(), caption);
        // Creating or cancelling a table must not move the mouse marks. The extra parentheses keep
        // the macro from splitting the list at its comma.
        QCOMPARE(now.checked, (QList<int>{EditCellCommand, CaptureColorCommand}));
    }

    void mouseItemsChooseTheModes_data() {
        QTest::addColumn<QList<int>>("chosen");
        // Modes count from 1 in menu order: left 1 to 3 for Editar, Copiar and Pegar, right 1 to 2
        // for Captar and Favoritos.
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::newRow("start-up") << QList<int>{} << 1 << 1;
        QTest::newRow("Copiar celda") << QList<int>{CopyCellCommand} << 2 << 1;
        QTest::newRow("Pegar celda") << QList<int>{PasteCellCommand} << 3 << 1;
        // Choosing a marked item again must keep both its mark and its mode, not switch them off.
        QTest::newRow("Pegar celda twice")
            << QList<int>{PasteCellCommand, PasteCellCommand} << 3 << 1;
        QTest::newRow("back to Editar") << QList<int>{CopyCellCommand, EditCellCommand} << 1 << 1;
        QTest::newRow("Editar again") << QList<int>{EditCellCommand} << 1 << 1;
        QTest::newRow("Mis Colores Favoritos") << QList<int>{FavouriteColorsCommand} << 1 << 2;
        QTest::newRow("back to Captar")
            << QList<int>{FavouriteColorsCommand, CaptureColorCommand} << 1 << 1;
        // The new table is created last, so both modes chosen before it have to survive.
        QTest::newRow("kept by Nuevo")
            << QList<int>{PasteCellCommand, FavouriteColorsCommand, NewTableCommand} << 3 << 2;
    }
    void mouseItemsChooseTheModes() {
        QFETCH(QList<int>, chosen);
        QFETCH(int, left);
        QFETCH(int, right);
        MainWindow window(folder.path() + QLatin1Char('/'));
        // Reached only by the row that includes NewTableCommand.
        window.newTableDialog = [](Timetable&, const CellEditState&, ColorChooser&) {
            return NewTableChoice{true, 3, 2};
        };
        for (int id : chosen) {
            window.mainMenu().action(id)->trigger();
        }
        QCOMPARE(int(window.core().leftMouseMode), left);
        QCOMPARE(int(window.core().rightMouseMode), right);
        // Turns the mode number back into its command: 3 gives index 2, PasteCellCommand.
        const int leftItem =
            QList<int>{EditCellCommand, CopyCellCommand, PasteCellCommand}[left - 1];
        const int rightItem = QList<int>{CaptureColorCommand, FavouriteColorsCommand}[right - 1];
        QCOMPARE(marksAndStates(window).checked, (QList<int>{leftItem, rightItem}));
    }

    // The same marks when the handler is reached without the menu.
    void commandHandlerKeepsTheMarks() {
        MainWindow window(folder.path() + QLatin1Char('/'));
        // No action is triggered here, so Qt does not move the check mark by itself and the
        // handler has to do it.
        window.onCommand(PasteCellCommand);
        window.onCommand(FavouriteColorsCommand);
        QCOMPARE(window.core().leftMouseMode, PasteCell);
        QCOMPARE(marksAndStates(window).checked,
                 (QList<int>{PasteCellCommand, FavouriteColorsCommand}));
    }

    // Only the chosen item shows a mark; the others look like plain items.
    void onlyTheChosenItemIsMarked() {
        MainWindow window(folder.path() + QLatin1Char('/'));
        // The action's parent is the menu that holds it; the cast gives null for a parent of
        // another type, and the check below then ends the test.
        auto* left = qobject_cast<QMenu*>(window.mainMenu().action(CopyCellCommand)->parent());
        QVERIFY(left);
        MenuCheckStyle style;
        // Paints one item into an image of its own. Only the check type and the checked flag vary
        // between calls, so a difference between images comes from them.
        auto paint = [&](QStyleOptionMenuItem::CheckType type, bool checked) {
            QStyleOptionMenuItem option;
            // Fills the option from the menu, including its rectangle, so the fields set by hand
            // have to follow it.
            option.initFrom(left);
            option.rect = QRect(0, 0, 200, 22);
            option.text = QStringLiteral("Copiar celda");
            option.menuItemType = QStyleOptionMenuItem::Normal;
            option.checkType = type;
            option.checked = checked;
            option.maxIconWidth = 16;
            QImage image(option.rect.size(), QImage::Format_RGB32);
            // A new QImage has undefined pixels; without the fill, equal drawings could compare as
            // different.
            image.fill(Qt::white);
            QPainter painter(&image);
            style.drawControl(QStyle::CE_MenuItem, &option, &painter, left);
            return image;
        };
        // The reference picture: an item that cannot be checked at all.
        const QImage plain = paint(QStyleOptionMenuItem::NotCheckable, false);
        QCOMPARE(paint(QStyleOptionMenuItem::NonExclusive, false), plain);
        QVERIFY(paint(QStyleOptionMenuItem::NonExclusive, true) != plain);
    }

private:
    // Lives as long as the test object and is deleted with it.
    QTemporaryDir folder;
};

QTEST_MAIN(MainMenuTest)
#include "tst_ui_mainmenu.moc"
