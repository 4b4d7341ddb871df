/*
 * Turns menu choices, mouse presses and key presses on the drawing area into calls on the editor
 * core, and shows what comes back. Results travel two ways: a command returns a CommandResult that
 * showResult puts into title, menu and message box, while changes to the table itself arrive
 * through the listener in tableChanged. The menu items for cells and colours change nothing at
 * once; they set the left or right mouse mode that later presses follow. Dialogs are called
 * through replaceable function members, and some leave the window usable while they wait, so a
 * command can start while an earlier one is still running.
 */
#include "ui/mainwindow.h"

#include "editor/cellcommands.h"
#include "startup/pngicon.h"
#include "ui/authorinfo.h"
#include "ui/commandids.h"
#include "ui/controls/dialogrunner.h"
#include "ui/drawingarea.h"
#include "ui/programfolder.h"
#include "ui/undokeys.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QStringList>
#include <QWindow>
#include <algorithm>

// The resources live in a static library; nothing else would pull them into the program.
static void initResources() {
    // Q_INIT_RESOURCE declares a function at global scope, so this helper has to stay outside the
    // namespace.
    Q_INIT_RESOURCE(quelvara);
}

namespace quelvara {

// The waiting functions are not cut short: each loop returns, and the code after it still runs, so
// callers must treat an ended dialog as not accepted. With no event loop running the call has no
// effect.
void quitProgram() {
    // Ends every running event loop, the local loops of open dialogs included.
    QCoreApplication::exit(0);
}

// The order of the steps matters: the area must exist before the editor is attached to its target,
// and the menu before its items are greyed. The change listener comes after both because
// tableChanged uses them.
MainWindow::MainWindow(const QString& folder)
    : editor(folder.isEmpty() ? quelvara::programFolder() : folder) {
    createWindow();
    addDrawingArea();
    editor.attachDrawingArea(area->target());
    menu.buildMainMenu(*this, [this](int id) { onCommand(id); });
    // There is no table yet; tableChanged or a command's result enables these items later.
    menu.setTableCommandsEnabled(false);
    area->installEventFilter(this);
    // A key press arrives with a button and an image position already worked out, so it skips the
    // border check and the focus move in drawingAreaPressed.
    connect(area, &DrawingArea::pressedByKey, this, &MainWindow::pressDrawingArea);
    // Told on the keeper's thread; the box opens on the window's.
    editor.whenCopyIsLost([this](const QString& text) {
        // The text is captured by value because the caller's reference may be gone when the queued
        // call runs. With the window as context, the call is dropped if the window is destroyed
        // first.
        QMetaObject::invokeMethod(
            this, [this, text] { message(this, text); }, Qt::QueuedConnection);
    });
    editor.setChangeListener([this](const TableChange& change) { tableChanged(change); });
    installUndoKeys(
        *this, [this] { editor.undo(); }, [this] { editor.redo(); });
}

MainWindow::~MainWindow() = default;

void MainWindow::createWindow() {
    const Qt::WindowFlags frame =
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint;
    // CustomizeWindowHint switches off the default buttons, leaving a title and a minimize button
    // but neither close nor maximize.
    setWindowFlags(frame);
    // QWidget adds a window menu to every title bar with buttons; the platform window gets the
    // frame as asked, without one.
    create();
    // windowHandle() is null until create() has made the platform window.
    windowHandle()->setFlags(frame);
    setWindowTitle(QStringLiteral("Horario"));
    initResources();
    setWindowIcon(pngIcon(QStringLiteral(":/quelvara.png")));
    setFixedSize(MainWindowWidth, MainWindowHeight);
    // With 1920 x 1040 available from (0, 0) the window goes to (460, 235). With 800 x 600 the
    // centred left edge would be -100, so it becomes 0.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        QRect frame(QPoint(), size());
        frame.moveCenter(available.center());
        // On a screen smaller than the window keep the title bar reachable.
        move(std::max(frame.left(), available.left()), std::max(frame.top(), available.top()));
    }
}

// The area belongs to the client widget, which Qt deletes in the base destructor. The editor is a
// member of the window, so it is destroyed before the area it draws on.
void MainWindow::addDrawingArea() {
    auto* client = new QWidget(this);
    setCentralWidget(client);
    area = new DrawingArea(client);
    area->move(DrawingAreaLeft, DrawingAreaTop);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == area && event->type() == QEvent::MouseButtonPress)
        drawingAreaPressed(*static_cast<QMouseEvent*>(event));
    // The drawing area's own handling always runs after ours.
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::drawingAreaPressed(const QMouseEvent& event) {
    if (!area->insideBorder(event.position()))
        return;
    const QPoint position = DrawingArea::innerPosition(event.position());
    // The focus moves before the press is acted on, so it is already on the cell when a dialog
    // opens. A press that hits no cell leaves it where it was.
    if (editor.hasTable()) {
        // The keyboard goes on from the cell last pressed.
        if (const std::optional<QPoint> cell = hitCell(editor.timetable(), position))
            area->setFocusCell(*cell);
    }
    pressDrawingArea(event.button(), position);
}

// Mouse and keyboard meet here, so both follow the same modes; other buttons do nothing.
void MainWindow::pressDrawingArea(Qt::MouseButton button, QPoint position) {
    if (button == Qt::LeftButton)
        leftPress(position);
    else if (button == Qt::RightButton)
        rightPress(position);
}

void MainWindow::leftPress(QPoint position) {
    // The cell editor is handed over as a callable, so leftButtonPressed decides whether it opens
    // at all.
    showResult(leftButtonPressed(editor, position, [this] {
        return cellEditor(editor.cellEditState(), editor.capturedColor, chooser);
    }));
}

void MainWindow::tableChanged(const TableChange& change) {
    // Only a change of the whole table touches caption, menu and the shown timetable; null tells
    // the area that there is none. The listed cells are reported for either kind of change.
    if (change.kind == TableChange::Table) {
        setWindowTitle(editor.windowCaption());
        menu.setTableCommandsEnabled(editor.hasTable());
        area->showTimetable(editor.hasTable() ? &editor.timetable() : nullptr);
    }
    for (const QPoint cell : change.cells)
        area->cellChanged(cell);
}

void MainWindow::rightPress(QPoint position) {
    switch (rightButtonPressed(editor, position)) {
    case RightPressAction::ShowCapturedColorBox:
        capturedColorBox(editor.capturedColor);
        break;
    case RightPressAction::ShowFavouritesDialog:
        showFavourites();
        break;
    case RightPressAction::Nothing:
        break;
    }
}

// Accepting the event closes only this window. Quitting explicitly also ends the loops of dialogs
// that are still open, such as the favourites.
void MainWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    quitProgram();
}

void MainWindow::onCommand(int id) {
    switch (id) {
    case NewTableCommand:
        newTable();
        break;
    case ReadCommand:
        readWorkFile();
        break;
    case SaveCommand:
        saveWorkFile();
        break;
    case ExportCommand:
        exportBitmap();
        break;
    case AuthorCommand:
        showAuthor();
        break;
    case ExitCommand:
        quitProgram();
        break;
    case EditCellCommand:
        chooseLeftMode(EditCell, id);
        break;
    case CopyCellCommand:
        chooseLeftMode(CopyCell, id);
        break;
    case PasteCellCommand:
        chooseLeftMode(PasteCell, id);
        break;
    case CaptureColorCommand:
        chooseRightMode(CaptureColor, id);
        break;
    case FavouriteColorsCommand:
        chooseRightMode(FavouriteColors, id);
        break;
    default:
        break;
    }
}

void MainWindow::newTable() {
    // The dialog writes line colour and thickness into the document as they are picked, so the
    // earlier state must be taken before it opens. Cancelling does not restore them: if thickness
    // goes from 1 to 4, the document keeps 4 and linesChanged receives the state from before.
    const TableLines before = editor.tableLines();
    const NewTableChoice choice =
        newTableDialog(editor.timetable(), editor.cellEditState(), chooser);
    if (choice.accepted)
        showResult(editor.newTable(choice.columns, choice.rows, before));
    else
        editor.linesChanged(before);
}

void MainWindow::readWorkFile() {
    if (!fileNamePrompt(this, editor))
        return;
    showResult(files.readWorkFile());
}

void MainWindow::saveWorkFile() {
    if (!editor.hasTable() || !fileNamePrompt(this, editor))
        return;
    // The check has to follow the prompt, because the prompt stores the work name that decides
    // which file is meant. Without a table the user is not asked for a name at all.
    if (files.workFileExists() && !question(this, FileCommands::overwriteQuestion()))
        return;
    showResult(files.saveWorkFile());
}

void MainWindow::exportBitmap() {
    if (editor.hasTable() && fileNamePrompt(this, editor))
        showResult(files.exportBitmap());
}

// Caption and message are optional, and an unset one leaves things as they are. The message comes
// last because its box waits for the user, and by then title and menu are up to date. A result can
// only enable the table items; greying them again is left to tableChanged.
void MainWindow::showResult(const CommandResult& result) {
    if (result.caption)
        setWindowTitle(*result.caption);
    if (result.enableTableCommands)
        menu.enableTableCommands();
    if (result.message)
        message(this, *result.message);
}

void MainWindow::showAuthor() {
    const QStringList lines{QString::fromUtf8(AuthorAddress),
                            QString(),
                            QStringLiteral("Todas tus ideas de programas en una unica Web ..."),
                            QString(),
                            QStringLiteral("Visitame !!!"),
                            QString(),
                            QStringLiteral("Programa Realizado por ") +
                                QString::fromUtf8(AuthorDomain)};
    message(this, lines.join(QStringLiteral("\r\n")));
}

// The mode stays in force until another left item is chosen, independently of the right button's
// mode.
void MainWindow::chooseLeftMode(LeftMouseMode mode, int id) {
    menu.checkItem(id);
    editor.leftMouseMode = mode;
}

// One favourites dialog at a time; the main window keeps working while it is open.
void MainWindow::showFavourites() {
    if (editor.favouritesOpen)
        return;
    editor.favouritesOpen = true;
    // The guard is declared before the dialog, so the dialog is destroyed first and the flag drops
    // only afterwards, however the function is left. The flag must be set before runDialog, since
    // another right press can get here while that call waits.
    const auto closed = qScopeGuard([this] { editor.favouritesOpen = false; });
    FavouritesDialog dialog(editor.programFolder(), editor.capturedColor, chooser, nullptr,
                            editor.fileSystem());
    openFavourites = &dialog;
    runDialog(dialog);
}

void MainWindow::chooseRightMode(RightMouseMode mode, int id) {
    menu.checkItem(id);
    editor.rightMouseMode = mode;
}

} // namespace quelvara
