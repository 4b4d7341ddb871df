// A long run of random user actions against the real editor: menu commands, presses and drags
// on the table, undo and redo keys, texts and clicks in whatever dialog is open. After every
// action the caption and greyed items must match the table and every work file on disk must
// read back; after every undo or redo key, undoing all and redoing all gives the same table.
//
//   soak [--actions N] [--seed S] [--at-least M]
//
// A dialog gets at most a few actions before the soak closes it as a user would, so a run
// cannot spend itself inside one. The summary says how often each command ran; with
// --at-least the run fails when a command ran fewer than M times. A failure prints the seed
// and the action number, so the run can be replayed.

#include "document/workfile.h"
#include "draw/fontsetup.h"
#include "startup/startup.h"
#include "startup/toolkitarguments.h"
#include "ui/commandids.h"
#include "ui/drawingarea.h"
#include "ui/mainwindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTranslator>
#include <QWindow>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

using namespace quelvara;

namespace {

// Texts typed into the cell editor and the count boxes: accents, the euro sign, tabs, line
// breaks and other control characters included.
const char16_t* const Texts[] = {
    u"Lunes",   u"Matemáticas", u"Educación física",
    u"ñandú €", u"12",          u"0",
    u"-3",      u"2.5",         u"99999",
    u"\t",      u"\r\n",        u"a\u0001b\u001F",
    u"   ",     u"ÀÉÎÕÜ çß",    u"53",
    u"21",      u"1",           u"x",
};

// Work names stay inside the temporary folder: no "/" and no "..".
const char16_t* const Names[] = {u"horario", u"Clase 1", u"año", u"prueba_2", u"", u"ü"};

// A dialog open this many actions in a row is closed by the next one.
constexpr int DialogActionsMax = 5;

const int Commands[] = {
    NewTableCommand, ReadCommand,      SaveCommand,         ExportCommand,          EditCellCommand,
    CopyCellCommand, PasteCellCommand, CaptureColorCommand, FavouriteColorsCommand, AuthorCommand};

class Soak : public QObject {
public:
    Soak(MainWindow& window, QString folder, unsigned seed, int actions)
        : window(window), folder(std::move(folder)), seed(seed), total(actions), random(seed) {}

    void start() {
        QTimer::singleShot(0, this, [this] { step(); });
    }
    bool failed() const { return failure; }
    QString summary() const {
        return QStringLiteral("%1 menu commands, %2 presses on the table, %5 undo or redo keys, "
                              "%3 in dialogs, %4 work files")
            .arg(commands)
            .arg(presses)
            .arg(dialogActions)
            .arg(QDir(folder).entryList({QStringLiteral("*.log")}, QDir::Files).size())
            .arg(keys);
    }
    int done() const { return count; }

    // "Nuevo 130, Leer 121, …": how often each command ran.
    QString perCommand() const {
        QStringList parts;
        for (const int id : Commands)
            parts << QStringLiteral("%1 %2").arg(commandName(id)).arg(ran.value(id));
        return parts.join(QStringLiteral(", "));
    }
    int fewestRuns() const {
        int fewest = INT_MAX;
        for (const int id : Commands)
            fewest = std::min(fewest, ran.value(id));
        return fewest;
    }

private:
    // The next action is scheduled before this one runs, so it also fires from inside the
    // event loop of a dialog this action opens.
    void step() {
        if (failure || count >= total) {
            QCoreApplication::exit(failure ? 1 : 0);
            return;
        }
        ++count;
        QTimer::singleShot(0, this, [this] { check(); });
        act();
    }

    void check() {
        if (!failure)
            verify();
        QTimer::singleShot(0, this, [this] { step(); });
    }

    void fail(const QString& what) {
        failure = true;
        std::fprintf(stderr, "soak: seed %u, action %d: %s\n", seed, count, qPrintable(what));
    }

    void verify() {
        const EditorCore& core = window.core();
        if (!core.hasTable() && (window.windowTitle() != QLatin1String("Horario") ||
                                 window.mainMenu().action(SaveCommand)->isEnabled()))
            fail(QStringLiteral("no table, but caption \"%1\" or \"Grabar\" enabled")
                     .arg(window.windowTitle()));
        if (core.hasTable() && window.windowTitle() != core.sizeCaption())
            fail(QStringLiteral("caption \"%1\" for a table of %2 x %3")
                     .arg(window.windowTitle())
                     .arg(core.timetable().columnCount())
                     .arg(core.timetable().rowCount()));
        for (auto it = actionsIn.cbegin(); it != actionsIn.cend(); ++it)
            if (it.value() > DialogActionsMax + 6)
                fail(QStringLiteral("\"%1\" does not close").arg(it.key()->windowTitle()));
        const QStringList files = QDir(folder).entryList({QStringLiteral("*.log")}, QDir::Files);
        for (const QString& name : files) {
            if (name == QLatin1String("Mis Colores.log") ||
                name == QLatin1String("Mis Colores anterior.log"))
                continue;
            QFile file(QDir(folder).filePath(name));
            if (!file.open(QIODevice::ReadOnly)) {
                fail(QStringLiteral("%1 cannot be opened").arg(name));
                continue;
            }
            const QByteArray bytes = file.readAll();
            Timetable table;
            const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
            if (decodeWorkFile({data, std::size_t(bytes.size())}, table) != WorkFileRead::Read)
                fail(QStringLiteral("%1 does not read back").arg(name));
        }
        if (keyed)
            verifyWholeHistory();
        keyed = false;
    }

    // Everything undone and redone again leaves the table as it was.
    void verifyWholeHistory() {
        EditorCore& core = window.core();
        const bool present = core.hasTable();
        const std::vector<std::uint8_t> bytes = encodeWorkFile(core.timetable());
        std::size_t redone = 0;
        while (core.redo())
            ++redone;
        while (core.undo()) {
        }
        while (core.redo()) {
        }
        for (std::size_t step = 0; step < redone; ++step)
            core.undo();
        if (core.hasTable() != present || encodeWorkFile(core.timetable()) != bytes)
            fail(QStringLiteral("undoing and redoing everything changed the table"));
    }

    // Ctrl+Z, Ctrl+Y or Ctrl+Shift+Z, to the main window or to the dialog in front.
    void pressUndoKey() {
        keyed = true;
        QWidget* dialog = openDialog();
        QWindow* to = dialog && pick(2) ? dialog->windowHandle() : window.windowHandle();
        const int which = pick(3);
        QTest::keyClick(to, which == 1 ? Qt::Key_Y : Qt::Key_Z,
                        which == 2 ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
    }

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    template <class T, std::size_t N> T pickFrom(const T (&items)[N]) { return items[pick(N)]; }

    // The dialog the user would act in: the newest visible top-level window other than the
    // main window, one that takes input before one waiting on another.
    QWidget* openDialog() const {
        QWidget* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w != &window && w->isVisible() && w->isWindow() &&
                (qobject_cast<QDialog*>(w) || qobject_cast<QMessageBox*>(w)) &&
                (!found || w->isEnabled() || !found->isEnabled()))
                found = w;
        }
        if (QWidget* modal = QApplication::activeModalWidget())
            found = modal;
        return found;
    }

    // A window-modal or application-modal dialog keeps the user away from the main window.
    bool mainWindowBlocked() const {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w != &window && w->isVisible() && w->windowModality() != Qt::NonModal)
                return true;
        }
        return false;
    }

    void forgetClosedDialogs() {
        const QWidgetList open = QApplication::topLevelWidgets();
        actionsIn.removeIf([&](const auto& entry) {
            return !open.contains(entry.key()) || !entry.key()->isVisible();
        });
    }

    QString commandName(int id) const {
        const QAction* action = window.mainMenu().action(id);
        return action ? action->text().remove(QLatin1Char('&')) : QString::number(id);
    }

    void act() {
        QWidget* dialog = openDialog();
        forgetClosedDialogs();
        if (dialog && ++actionsIn[dialog] > DialogActionsMax) {
            ++dialogActions;
            closeDialog(*dialog);
            return;
        }
        const int choice = pick(10);
        if (dialog && (choice < 6 || mainWindowBlocked())) {
            ++dialogActions;
            actInDialog(*dialog);
        } else if (choice < 7) {
            ++presses;
            pressOnTable();
        } else if (pick(4) == 0) {
            ++keys;
            pressUndoKey();
        } else {
            ++commands;
            runCommand();
        }
    }

    void runCommand() {
        const int id = pickFrom(Commands);
        QAction* action = window.mainMenu().action(id);
        if (action && action->isEnabled()) {
            ++ran[id];
            action->trigger();
        }
    }

    void pressOnTable() {
        QWindow* handle = window.windowHandle();
        DrawingArea& area = window.drawingArea();
        const QPoint at =
            area.mapTo(&window, QPoint(pick(area.width() + 4) - 2, pick(area.height() + 4) - 2));
        const Qt::MouseButton button = pick(3) == 0 ? Qt::RightButton : Qt::LeftButton;
        if (pick(4) == 0) {
            const QPoint to(std::clamp(at.x() + pick(200) - 100, 0, window.width() - 1),
                            std::clamp(at.y() + pick(200) - 100, 0, window.height() - 1));
            QTest::mousePress(handle, button, {}, at);
            QTest::mouseMove(handle, to);
            QTest::mouseRelease(handle, button, {}, to);
        } else {
            QTest::mouseClick(handle, button, {}, at);
        }
    }

    void actInDialog(QWidget& dialog) {
        if (qobject_cast<QColorDialog*>(&dialog)) {
            answerColourDialog(static_cast<QColorDialog&>(dialog));
            return;
        }
        const bool namePrompt = dialog.windowTitle() == QLatin1String("Nombre del fichero");
        if (pick(3) == 0) {
            answer(dialog, namePrompt);
            return;
        }
        QList<QWidget*> controls;
        for (QWidget* child : dialog.findChildren<QWidget*>()) {
            if (child->isVisible() && child->isEnabled() && isControl(*child))
                controls << child;
        }
        if (controls.isEmpty() || pick(12) == 0) {
            QTest::keyClick(&dialog, pick(2) ? Qt::Key_Escape : Qt::Key_Return);
            return;
        }
        QWidget* control = controls[pick(int(controls.size()))];
        const QString text = QString::fromUtf16(namePrompt ? pickFrom(Names) : pickFrom(Texts));
        use(*control, text, namePrompt);
    }

    static bool isControl(const QWidget& w) {
        return qobject_cast<const QAbstractButton*>(&w) || qobject_cast<const QLineEdit*>(&w) ||
               qobject_cast<const QTextEdit*>(&w) || qobject_cast<const QPlainTextEdit*>(&w) ||
               qobject_cast<const QComboBox*>(&w) || qobject_cast<const QListWidget*>(&w) ||
               qobject_cast<const ImageControl*>(&w);
    }

    // Every character as a key press carrying its text, as a keyboard with that key would send.
    static void type(QWidget* widget, const QString& text) {
        for (QChar c : text) {
            const Qt::Key key = c == u'\t'   ? Qt::Key_Tab
                                : c == u'\r' ? Qt::Key_Return
                                : c == u'\n' ? Qt::Key_Enter
                                : c.isLetterOrNumber() && c.unicode() < 128
                                    ? Qt::Key(c.toUpper().unicode())
                                    : Qt::Key_unknown;
            QPointer<QWidget> alive(widget);
            QTest::sendKeyEvent(QTest::Click, widget, key, QString(c), Qt::NoModifier);
            if (!alive)
                return; // a key closed the dialog
        }
    }

    void use(QWidget& control, const QString& text, bool namePrompt) {
        if (auto* edit = qobject_cast<QLineEdit*>(&control)) {
            if (namePrompt || pick(2))
                edit->clear();
            type(edit, text);
        } else if (qobject_cast<QTextEdit*>(&control) || qobject_cast<QPlainTextEdit*>(&control)) {
            type(&control, text);
        } else if (auto* box = qobject_cast<QComboBox*>(&control)) {
            if (box->count() > 0)
                box->setCurrentIndex(pick(box->count()));
            QTest::keyClick(box, Qt::Key_Down);
            box->hidePopup();
        } else if (auto* list = qobject_cast<QListWidget*>(&control)) {
            if (list->count() > 0) {
                QListWidgetItem* item = list->item(pick(list->count()));
                list->scrollToItem(item);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualItemRect(item).center());
            }
        } else {
            const QPoint at(pick(control.width()), pick(control.height()));
            QTest::mouseClick(&control, pick(3) == 0 ? Qt::RightButton : Qt::LeftButton, {}, at);
        }
    }

    // What a user who means it does: fills the empty boxes with something sensible and accepts.
    void answer(QWidget& dialog, bool namePrompt) {
        for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
            if (edit->isVisible() && edit->isEnabled() && edit->text().isEmpty())
                type(edit, namePrompt ? QString::fromUtf16(pickFrom(Names))
                                      : QString::number(1 + pick(21)));
        }
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
            const QString label = button->text().remove(QLatin1Char('&'));
            if (button->isVisible() && button->isEnabled() &&
                (label == QLatin1String("Aceptar") || label == QStringLiteral("Sí") ||
                 label == QLatin1String("Archivar"))) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
    }

    // What opens on top of a dialog, innermost first: a box opens nothing, the colour chooser
    // only boxes. A dialog waiting for one of them does not close.
    static QWidget* innermost(QWidget& dialog) {
        QWidget* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible())
                continue;
            if (qobject_cast<QMessageBox*>(w))
                return w;
            if (qobject_cast<QColorDialog*>(w))
                found = w;
        }
        return found ? found : &dialog;
    }

    // Escape, which every dialog takes as its way out; should one still be there on the next
    // try, it is asked to close as its window's close box would.
    void closeDialog(QWidget& front) {
        QWidget& dialog = *innermost(front);
        if (auto* colours = qobject_cast<QColorDialog*>(&dialog)) {
            colours->reject();
        } else if (&dialog == closing) {
            dialog.close();
        } else {
            closing = &dialog;
            QTest::keyClick(&dialog, Qt::Key_Escape);
        }
    }

    // Only its own answer buttons: picking a colour from the screen would grab the pointer.
    void answerColourDialog(QColorDialog& dialog) {
        if (pick(2))
            dialog.setCurrentColor(QColor::fromRgb(pick(256), pick(256), pick(256)));
        if (pick(2))
            dialog.accept();
        else
            dialog.reject();
    }

    MainWindow& window;
    QString folder;
    unsigned seed;
    int total;
    int count = 0;
    int commands = 0;
    int presses = 0;
    int dialogActions = 0;
    int keys = 0;
    bool keyed = false;             // the last action was an undo or redo key
    QHash<QWidget*, int> actionsIn; // the open dialogs, and the actions each got in front
    QPointer<QWidget> closing;
    QMap<int, int> ran;
    bool failure = false;
    std::mt19937 random;
};

int argument(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0)
            return std::atoi(argv[i + 1]);
    }
    return fallback;
}

} // namespace

int main(int argc, char** argv) {
    const int actions = argument(argc, argv, "--actions", 10000);
    const auto seed = static_cast<unsigned>(argument(argc, argv, "--seed", 1));
    const int atLeast = argument(argc, argv, "--at-least", 0);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    // The editor's folder and the working folder the export writes to, both private.
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    QDir::setCurrent(home.path());

    QCoreApplication::setApplicationName(QString::fromLatin1(ApplicationName));
    ToolkitArguments arguments(argv[0]);
    QApplication app(arguments.argc, arguments.argv);
    QStandardPaths::setTestModeEnabled(true);
    redirectUserSettings();
    QTranslator translator;
    installToolkitTranslation(translator);
    installFontSubstitutions();

    const QString folder = home.filePath(QStringLiteral("editor")) + QLatin1Char('/');
    QDir().mkpath(folder);
    MainWindow window(folder);
    window.show();
    Soak soak(window, folder, seed, actions);
    soak.start();
    const int status = app.exec();
    if (soak.failed() || status != 0)
        return 1;
    std::printf("soak: seed %u, %d actions (%s), no fault\nsoak: commands run: %s\n", seed,
                soak.done(), qPrintable(soak.summary()), qPrintable(soak.perCommand()));
    if (soak.fewestRuns() < atLeast) {
        std::fprintf(stderr, "soak: a command ran fewer than %d times\n", atLeast);
        return 1;
    }
    return 0;
}
