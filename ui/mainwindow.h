#pragma once

#include "editor/editorcore.h"
#include "editor/filecommands.h"
#include "ui/capturedcolor/capturedcolorbox.h"
#include "ui/cellproperties/cellpropertiesdialog.h"
#include "ui/colorchooser/colorchooser.h"
#include "ui/favourites/favouritesdialog.h"
#include "ui/fileprompt/filenameprompt.h"
#include "ui/mainmenu.h"
#include "ui/messagebox/messagebox.h"
#include "ui/newtable/newtabledialog.h"
#include "ui/printcommand.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>

class QMouseEvent;

namespace quelvara {

class DrawingArea;
struct CommandResult;

inline constexpr int MainWindowWidth = 1000;
inline constexpr int MainWindowHeight = 570; // the menu bar included
inline constexpr int DrawingAreaLeft = 8;
inline constexpr int DrawingAreaTop = 8;

// The editor's one window "Horario": menus, dialogs and the drawing area. It asks the user,
// hands the answer to the editor core and shows what the core returns.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // `folder` replaces the per-user data folder (tests); empty: the per-user one.
    explicit MainWindow(const QString& folder = {});
    ~MainWindow() override;

    void onCommand(int id);

    EditorCore& core() { return editor; }
    const EditorCore& core() const { return editor; }
    DrawingArea& drawingArea() const { return *area; }
    const MainMenu& mainMenu() const { return menu; }
    // The favourites dialog while one is open.
    FavouritesDialog* favouritesDialog() const { return openFavourites; }
    // Ctrl+P, and the print dialog while it is open.
    PrintCommand& printCommand() { return printing; }

    // The dialogs and boxes the commands open; replaceable so the commands can be driven
    // without a user.
    std::function<NewTableChoice(Timetable&, const CellEditState&, ColorChooser&)> newTableDialog =
        [this](Timetable& document, const CellEditState& editState, ColorChooser& colors) {
            return showNewTableDialog(document, editState, colors, openNewTable);
        };
    std::function<void(QWidget*, const QString&)> message = showMessage;
    std::function<bool(QWidget*, EditorCore&)> fileNamePrompt = askWorkName;
    std::function<bool(QWidget*, const QString&)> question = askBeforeDestroying;
    std::function<bool(CellEditState&, const ColorRef&, ColorChooser&)> cellEditor = openCellEditor;
    std::function<void(ColorRef)> capturedColorBox = showCapturedColorBox;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createWindow();
    void addDrawingArea();
    void showResult(const CommandResult& result);
    void drawingAreaPressed(const QMouseEvent& event);
    // A press of the mouse or of a key standing for it, at a position of the drawing area's image.
    void pressDrawingArea(Qt::MouseButton button, QPoint position);
    void leftPress(QPoint position);
    void rightPress(QPoint position);
    // What every command, undo and redo changed: caption, greyed items and readers follow.
    void tableChanged(const TableChange& change);
    void newTable();
    void showAuthor();
    void readWorkFile();
    void saveWorkFile();
    void exportBitmap();
    void chooseLeftMode(LeftMouseMode mode, int id);
    void chooseRightMode(RightMouseMode mode, int id);
    void showFavourites();

    EditorCore editor;
    FileCommands files{editor};
    ColorChooser chooser;
    QPointer<NewTableDialog> openNewTable;
    QPointer<FavouritesDialog> openFavourites;
    DrawingArea* area = nullptr;
    MainMenu menu;
    PrintCommand printing{*this, editor, [this](const QString& text) { message(this, text); }};
};

// Ends the run at once with exit code 0, whatever dialogs are open.
void quitProgram();

} // namespace quelvara
