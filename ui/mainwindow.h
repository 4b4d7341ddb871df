#pragma once

#include "document/colorref.h"
#include "document/timetable.h"
#include "draw/drawsurface.h"
#include "draw/tablerenderer.h"
#include "editor/celleditstate.h"
#include "ui/colorchooser.h"
#include "ui/mainmenu.h"
#include "ui/messagebox.h"
#include "ui/mousemodes.h"
#include "ui/newtabledialog.h"

#include <QMainWindow>
#include <QString>
#include <functional>

namespace quelvara {

class DrawingArea;

inline constexpr int MainWindowWidth = 1000;
inline constexpr int MainWindowHeight = 570; // the menu bar included
inline constexpr int DrawingAreaLeft = 8;
inline constexpr int DrawingAreaTop = 8;

// The editor's one window "Horario": it owns the document and everything that lives for the
// run, and carries out the menu commands.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // `folder` replaces the per-user data folder (tests); empty: the per-user one.
    explicit MainWindow(const QString& folder = {});
    ~MainWindow() override;

    void onCommand(int id);
    void showSizeCaption();
    void enableTableCommands() { menu.enableTableCommands(); }

    Timetable& document() { return timetable; }
    bool hasTable() const { return tablePresent; }
    LeftMouseMode leftMouseMode() const { return leftMode; }
    RightMouseMode rightMouseMode() const { return rightMode; }
    bool favouritesOpen() const { return favouritesShowing; }
    ColorRef capturedColor() const { return captured; }
    const QString& workName() const { return name; }
    const QString& programFolder() const { return folderPath; }
    DrawingArea& drawingArea() const { return *area; }
    CellEditState& editState() { return cellEdit; }
    ColorChooser& colorChooser() { return chooser; }
    DrawSurface& drawSurface() { return surface; }
    TableRenderer& tableRenderer() { return renderer; }
    const MainMenu& mainMenu() const { return menu; }

    // The dialogs and boxes the commands open; replaceable so the commands can be driven
    // without a user.
    std::function<NewTableChoice(Timetable&, const CellEditState&, ColorChooser&)> newTableDialog =
        showNewTableDialog;
    std::function<void(QWidget*, const QString&)> message = showMessage;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createWindow();
    void addDrawingArea();
    void clearDrawingArea();
    void initialise(const QString& folder);
    void newTable();
    void showAuthor();
    void chooseLeftMode(LeftMouseMode mode, int id);
    void chooseRightMode(RightMouseMode mode, int id);

    Timetable timetable;
    bool tablePresent = false;
    DrawSurface surface;
    TableRenderer renderer{surface};
    CellEditState cellEdit;
    ColorChooser chooser;
    QString name;
    QString folderPath;
    LeftMouseMode leftMode = EditCell;
    RightMouseMode rightMode = CaptureColor;
    bool favouritesShowing = false;
    ColorRef captured = DefaultColor;
    DrawingArea* area = nullptr;
    MainMenu menu;
};

// Ends the run at once with exit code 0, whatever dialogs are open.
void quitProgram();

} // namespace quelvara
