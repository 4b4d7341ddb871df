#include "pictures.h"

#include "document/favouritesfile.h"
#include "document/timetable.h"
#include "editor/celleditstate.h"
#include "files/filesystem.h"
#include "tools/sampleweek.h"
#include "ui/capturedcolor/capturedcolorbox.h"
#include "ui/cellproperties/cellpropertiesdialog.h"
#include "ui/colorchooser/colorchooser.h"
#include "ui/commandids.h"
#include "ui/controls/fontlist.h"
#include "ui/drawingarea.h"
#include "ui/favourites/favouritesdialog.h"
#include "ui/fileprompt/filenameprompt.h"
#include "ui/mainwindow.h"
#include "ui/newtable/newtabledialog.h"
#include "windowpicture.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <memory>

namespace quelvara {

namespace {

constexpr ColorRef HeadingColor = SampleHeadingColor;

// The editor's window holding the sample week, drawn the way the editor draws it.
std::unique_ptr<MainWindow> sampleMainWindow(const QString& folder) {
    auto window = std::make_unique<MainWindow>(folder + QLatin1Char('/'));
    window->newTableDialog = [](Timetable&, const CellEditState&, ColorChooser&) {
        return NewTableChoice{true, SampleColumns, SampleRows};
    };
    window->onCommand(NewTableCommand);
    EditorCore& core = window->core();
    fillSampleWeek(core.timetable());
    TableRenderer& renderer = core.tableRenderer();
    renderer.clearTableBitmap();
    renderer.renderTable(core.timetable());
    renderer.showTable(window->drawingArea().target());
    window->show();
    settle();
    // The table's focus cell is for the keyboard user at the screen, not for the pictures.
    if (QWidget* focused = window->focusWidget())
        focused->clearFocus();
    settle();
    return window;
}

QMenu* openMenuBarMenu(MainWindow& window, int index) {
    QMenuBar* bar = window.menuBar();
    QAction* title = bar->actions().at(index);
    bar->setActiveAction(title);
    settle();
    QMenu* menu = title->menu();
    if (!menu->isVisible()) {
        menu->popup(bar->mapToGlobal(bar->actionGeometry(title).bottomLeft()));
        settle();
    }
    return menu;
}

QMenu* openSubmenu(QMenu& parent, int index) {
    QAction* item = parent.actions().at(index);
    parent.setActiveAction(item);
    QMenu* sub = item->menu();
    sub->popup(parent.mapToGlobal(parent.actionGeometry(item).topRight()));
    settle();
    return sub;
}

QRect menuCrop(const QList<QMenu*>& menus, const QWidget& window, int minimumWidth) {
    QRect covered;
    for (const QMenu* menu : menus) {
        covered |= QRect(menu->pos() - window.mapToGlobal(QPoint(0, 0)), menu->size());
    }
    const int titleBar = 26;
    return QRect(0, 0, std::max(minimumWidth, covered.right() + 40),
                 covered.bottom() + titleBar + 30);
}

QImage grabDialog(QWidget& dialog) {
    settle();
    // No blinking text cursor in the picture.
    if (QWidget* focused = dialog.focusWidget()) {
        focused->clearFocus();
    }
    return grabWindow(dialog);
}

QImage mainWindowPicture() {
    QTemporaryDir folder;
    return grabWindow(*sampleMainWindow(folder.path()));
}

// The table alone, as the editor draws it into its table bitmap, cut to the grid. On a finer
// screen, what the drawing area shows inside its border, which is painted at that ratio.
QImage sampleTablePicture() {
    QTemporaryDir folder;
    auto window = sampleMainWindow(folder.path());
    const Timetable& table = window->core().timetable();
    const int edge = table.lineThickness + 2;
    const QRect grid(0, 0, table.columnCount() * table.cellWidth() + edge,
                     table.rowCount() * table.cellHeight() + edge);
    if (window->devicePixelRatio() == 1) {
        return window->core().tableRenderer().tableBitmap().copy(grid);
    }
    const QImage shown = window->drawingArea().grab().toImage();
    return cropLogical(shown, grid.translated(ImageControlBorder, ImageControlBorder));
}

QImage operationsMenuPicture() {
    QTemporaryDir folder;
    auto window = sampleMainWindow(folder.path());
    QMenu* menu = openMenuBarMenu(*window, 0);
    const QList<QMenu*> menus{menu};
    return grabWindowWithMenus(*window, menus, menuCrop(menus, *window, 380));
}

QImage mouseMenuPicture(int submenu) {
    QTemporaryDir folder;
    auto window = sampleMainWindow(folder.path());
    QMenu* mouse = openMenuBarMenu(*window, 1);
    const QList<QMenu*> menus{mouse, openSubmenu(*mouse, submenu)};
    return grabWindowWithMenus(*window, menus, menuCrop(menus, *window, 380));
}

QImage leftButtonMenuPicture() {
    return mouseMenuPicture(0);
}

QImage rightButtonMenuPicture() {
    return mouseMenuPicture(1);
}

QImage newTableDialogPicture() {
    Timetable document;
    CellEditState editState;
    ColorChooser chooser;
    NewTableDialog dialog(document, editState, chooser);
    dialog.findChild<QLineEdit*>(QString::number(NewTableColumnsBox))->setText(QStringLiteral("6"));
    dialog.findChild<QLineEdit*>(QString::number(NewTableRowsBox))->setText(QStringLiteral("7"));
    dialog.show();
    return grabDialog(dialog);
}

// The cell editor on the first day's heading of the sample week.
QImage cellPropertiesPicture() {
    QTemporaryDir folder;
    auto window = sampleMainWindow(folder.path());
    CellEditState state;
    state.loadCellEditState(window->core().timetable().cellAt(1, 0));
    const ColorRef captured = Black;
    ColorChooser chooser;
    CellPropertiesDialog dialog(state, captured, chooser, fontFamilies());
    dialog.show();
    return grabDialog(dialog);
}

QImage capturedColorPicture() {
    CapturedColorBox box(HeadingColor);
    box.show();
    return grabDialog(box);
}

// The name prompt as "Grabar" shows it the second time: holding the name given before.
QImage fileNamePromptPicture() {
    QTemporaryDir folder;
    auto window = sampleMainWindow(folder.path());
    window->core().setWorkName("semana");
    FileNamePrompt prompt(window->core(), window.get());
    prompt.show();
    return grabDialog(prompt);
}

// A palette a user has started to fill: hues, the sample week's colours and greys.
FavouritePalette samplePalette() {
    FavouritePalette palette = defaultFavourites();
    const ColorRef week[] = {HeadingColor, SampleHourColor, SampleBreakColor};
    for (int c = 0; c < PaletteColumns; ++c) {
        const QColor hue = QColor::fromHsv(c * 360 / PaletteColumns, 190, 235);
        palette.square(c, 0).color = rgb(hue.red(), hue.green(), hue.blue());
        const int grey = 255 - c * 255 / (PaletteColumns - 1);
        palette.square(c, 2).color = rgb(grey, grey, grey);
    }
    for (int c = 0; c < 3; ++c) {
        palette.square(c, 1).color = week[c];
    }
    return palette;
}

// The favourites dialog on that palette, a square's colour just captured with the right button.
QImage favouritesPicture() {
    QTemporaryDir folder;
    const QString programFolder = folder.path() + QLatin1Char('/');
    storeFavourites(systemFileSystem(), samplePalette(),
                    favouritesFilePath(programFolder.toStdString()));
    ColorRef captured = Black;
    ColorChooser chooser;
    FavouritesDialog dialog(programFolder, captured, chooser);
    dialog.show();
    settle();
    auto* area = dialog.findChild<QWidget*>(QString::number(FavouritesPaletteArea));
    const QPointF square(2 * SquareSize + 15, 15);
    QMouseEvent press(QEvent::MouseButtonPress, square, area->mapToGlobal(square), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &press);
    return grabDialog(dialog);
}

// One entry per picture. A page that names a picture without an entry shows a placeholder for it
// until its entry is added here.
// clang-format off
const PictureEntry pictureTable[] = {
    {"ventana-horario", mainWindowPicture},
    {"tabla-ejemplo", sampleTablePicture},
    {"menu-operaciones", operationsMenuPicture},
    {"menu-raton-izquierda", leftButtonMenuPicture},
    {"menu-raton-derecha", rightButtonMenuPicture},
    {"nuevo-horario", newTableDialogPicture},
    {"propiedades-texto", cellPropertiesPicture},
    {"color-captado", capturedColorPicture},
    {"nombre-fichero", fileNamePromptPicture},
    {"colores-favoritos", favouritesPicture},
};
// clang-format on

} // namespace

QHash<QString, QImage> renderPictures() {
    QHash<QString, QImage> pictures;
    for (const PictureEntry& entry : pictureTable) {
        pictures.insert(QString::fromLatin1(entry.name), entry.render());
    }
    return pictures;
}

} // namespace quelvara
