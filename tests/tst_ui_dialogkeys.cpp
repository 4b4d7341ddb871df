#include "document/timetable.h"
#include "draw/fontsetup.h"
#include "editor/celleditstate.h"
#include "editor/editorcore.h"
#include "support.h"
#include "ui/capturedcolor/capturedcolorbox.h"
#include "ui/cellproperties/cellpropertiesdialog.h"
#include "ui/colorchooser/colorchooser.h"
#include "ui/controls/fontlist.h"
#include "ui/favourites/favouritesdialog.h"
#include "ui/fileprompt/filenameprompt.h"
#include "ui/newtable/newtabledialog.h"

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

enum class Dialog { CellProperties, NewTable, CapturedColor, Favourites, FileName };

// Everything the dialogs work on, and one dialog of each kind built on it.
struct Editor {
    testsupport::PrivateSettings settings;
    QTemporaryDir folder;
    CellEditState state;
    Timetable document;
    ColorRef captured = Black;
    ColorChooser chooser;
    EditorCore core{QStringLiteral("/nowhere/")};
    QWidget owner;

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
        return nullptr;
    }
};

void sendAutoRepeatedReturn(QWidget* focused) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
    QCoreApplication::sendEvent(focused, &press);
}

} // namespace

Q_DECLARE_METATYPE(Dialog)

class DialogKeysTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { installFontSubstitutions(); }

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
            QVERIFY(!button->autoDefault());
            button->setEnabled(true);
            QObject::disconnect(button, &QPushButton::clicked, nullptr, nullptr);
            clicks.push_back(std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
        }
        const auto counts = [&clicks] {
            QList<qsizetype> sizes;
            for (const auto& spy : clicks)
                sizes << spy->size();
            return sizes;
        };
        QList<qsizetype> expected(found.size(), 0);
        for (qsizetype i = 0; i < found.size(); ++i) {
            found[i]->setFocus();
            QCOMPARE(dialog->focusWidget(), found[i]);
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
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

    void fileNameFromTheKeyboardOnly() {
        Editor editor;
        bool enterInTheBoxLeftItOpen = false;
        whenShown<FileNamePrompt>([&](FileNamePrompt& prompt) {
            QWindow* window = prompt.windowHandle();
            for (char c : {'p', 'l', 'a', 'n'})
                QTest::keyClick(window, c);
            QTest::keyClick(window, Qt::Key_Return); // in the text box: no default button
            enterInTheBoxLeftItOpen = prompt.isVisible();
            QTest::keyClick(window, Qt::Key_Tab);
            QCOMPARE(prompt.focusWidget()->objectName(), QStringLiteral("7003"));
            QTest::keyClick(window, Qt::Key_Return);
            if (prompt.isVisible()) // Enter pressed nothing: leave without a name
                prompt.findChild<QPushButton*>(QStringLiteral("7004"))->click();
        });
        QVERIFY(askWorkName(&editor.owner, editor.core));
        QVERIFY(enterInTheBoxLeftItOpen);
        QCOMPARE(editor.core.workName(), std::string("plan"));
    }
};

QTEST_MAIN(DialogKeysTest)
#include "tst_ui_dialogkeys.moc"
