/*
 * Lets the user recolour, capture, store and reset a palette of colour squares. The colours live
 * in `squares`; drawing goes from there into `picture` and on to the palette area, whose mouse
 * events come back through the event filter to the move and press handlers. One drawing surface
 * serves the picture and both areas, so it is attached for each piece of work and detached
 * afterwards. A left press edits `squares` and enables storing, while a right press writes
 * straight into the caller's colour variable. Further left presses are ignored while the chooser
 * is open, and the buttons while a question or message of theirs is.
 */
#include "ui/favourites/favouritesdialog.h"

#include "document/favouritesfile.h"
#include "draw/drawsurface.h"
#include "editor/colorcommands.h"
#include "ui/colorchooser/colorchooser.h"
#include "ui/controls/accessiblenames.h"
#include "ui/controls/colourwords.h"
#include "ui/controls/controltable.h"
#include "ui/controls/dialogplacement.h"
#include "ui/controls/gridaccessible.h"
#include "ui/controls/imagecontrol.h"
#include "ui/controls/readingorder.h"
#include "ui/messagebox/messagebox.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <array>

namespace quelvara {

namespace {

constexpr QSize ClientSize(350, 357);

using enum ControlKind;

constexpr std::array<ControlEntry, 5> Controls{{
    {FavouritesPaletteArea, Image, {8, 8, 336, 260}, "", 0},
    {FavouritesSelectedArea, Image, {8, 270, 336, 50}, "", 0},
    {FavouritesStoreButton, Button, {8, 328, 72, 24}, "Archivar", 10},
    {FavouritesResetButton, Button, {136, 328, 72, 24}, "Reseteo", 10},
    {FavouritesExitButton, Button, {272, 328, 72, 24}, "Salir", 10},
}};

constexpr std::array<ControlName, 1> Names{{
    {FavouritesPaletteArea, "Paleta de colores favoritos"},
}};
// Named with the colour it shows.
const char* const SelectedName = "Color seleccionado";

const char* const StoredMessage = "Mis Colores Favoritos han sido Archivados";
const char* const StoreQuestion = "Desea guardar los cambios antes de Salir ?";
const char* const ResetQuestion =
    "Realmente desea RESETEAR ?\r\nSe perderan todos tus colores favoritos";

} // namespace

// The chooser is kept by reference like the captured colour and the file system, so it must
// outlive the dialog too.
FavouritesDialog::FavouritesDialog(const QString& programFolder, ColorRef& capturedColor,
                                   ColorChooser& chooser, QWidget* parent, FileSystem& files)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), files(files),
      path(favouritesPath(programFolder)), captured(capturedColor), chooser(chooser),
      message(showMessage), question(askYesNo), resetQuestion(askBeforeDestroying),
      surface(std::make_unique<DrawSurface>()) {
    setWindowTitle(QStringLiteral("Tus Colores Favoritos Cargalos y Guardalos"));
    setFixedSize(ClientSize);
    centreClientArea(*this);
    // Must come before any drawing, because it sets the pointers to the two areas.
    buildLayout();

    // Neither source counts as a change, so storing stays disabled until a square is given a
    // colour.
    squares = favouritesFileExists(files, path) ? loadFavourites(files, path) : defaultFavourites();
    newPicture();
    drawPalette();
    surface->attachTarget(selectedArea->drawTarget());
    drawSelectedCaption(*surface, White);
    surface->detachTarget();
    // The area starts out white whatever the caller's colour is; `captured` itself is neither read
    // nor written until a right press or a reset.
    selectedArea->setAccessibleName(nameWithColour(SelectedName, White));
}

// Defined here, where DrawSurface is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
FavouritesDialog::~FavouritesDialog() = default;

void FavouritesDialog::buildLayout() {
    buildControls(this, Controls);
    nameControls(*this, Names);
    paletteArea = findControl<ImageControl>(this, FavouritesPaletteArea);
    selectedArea = findControl<ImageControl>(this, FavouritesSelectedArea);
    storeButton = findControl<QPushButton>(this, FavouritesStoreButton);
    storeButton->setEnabled(false);
    // Pointer movement counts with no button held, too.
    paletteArea->setMouseTracking(true);
    // Keys need no handling of their own in the filter, since the area passes them on as mouse
    // presses and moves.
    paletteArea->installEventFilter(this);
    paletteArea->setKeyPresses(true);
    paletteArea->setFocusGrid(QSize(PaletteColumns, PaletteRows), SquareSize);
    // The name is worked out from `squares` at each call, so it follows later edits and a reset
    // without being set again.
    paletteArea->setSquareNames([this](QPoint square) {
        return colourInWords(squares.square(square.x(), square.y()).color);
    });
    // Comes after setKeyPresses, which lets Tab reach the palette; called earlier, the sort would
    // leave the palette out. The order is palette, "Archivar", "Reseteo", "Salir".
    constexpr std::array<int, 1> Closing{FavouritesExitButton};
    tabInReadingOrder(*this, Closing);

    connect(storeButton, &QPushButton::clicked, this, &FavouritesDialog::archive);
    connect(findControl<QPushButton>(this, FavouritesResetButton), &QPushButton::clicked, this,
            &FavouritesDialog::reset);
    connect(findControl<QPushButton>(this, FavouritesExitButton), &QPushButton::clicked, this,
            &FavouritesDialog::reject);
}

// Called first by the constructor, when `picture` is still null, and again by each reset. The
// surface has to forget the old image before the member is replaced.
void FavouritesDialog::newPicture() {
    surface->forgetTarget(picture);
    picture = DrawSurface::newBitmap(PalettePictureWidth, PalettePictureHeight);
}

// Into the picture, then onto the area (only the part that fits shows).
void FavouritesDialog::drawPalette() {
    surface->attachTarget(picture);
    drawFavouritePalette(*surface, squares);
    surface->attachTarget(paletteArea->drawTarget());
    surface->copyBitmap(picture);
    surface->detachTarget();
}

void FavouritesDialog::showSelected() {
    surface->attachTarget(selectedArea->drawTarget());
    // Clearing fills the whole area, so the caption has to be drawn after it.
    surface->clearTarget(captured);
    drawSelectedCaption(*surface, captured);
    surface->detachTarget();
    selectedArea->setAccessibleName(nameWithColour(SelectedName, captured));
}

bool FavouritesDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == paletteArea) {
        if (event->type() == QEvent::MouseMove) {
            // Unlike presses, moves are passed on from the border too, where a coordinate can be
            // -1; favouriteSquareAt decides whether a square lies there. Widget position (1, 1) is
            // image position (0, 0).
            pointerMoved(
                ImageControl::innerPosition(static_cast<const QMouseEvent*>(event)->position()));
        } else if (event->type() == QEvent::MouseButtonPress &&
                   // A press on the border is not on the palette.
                   paletteArea->insideBorder(static_cast<const QMouseEvent*>(event)->position())) {
            const auto* mouse = static_cast<const QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                leftPressed(ImageControl::innerPosition(mouse->position()));
            } else if (mouse->button() == Qt::RightButton) {
                rightPressed(ImageControl::innerPosition(mouse->position()));
            }
        }
    }
    // The control's own handling still runs.
    return QDialog::eventFilter(watched, event);
}

// Redraws the whole palette first, which removes the mark of the square left behind and shows a
// colour just chosen. Off the squares it returns before that, so the last mark stays.
void FavouritesDialog::pointerMoved(QPoint position) {
    const std::optional<QPoint> under = favouriteSquareAt(position);
    if (!under) {
        return;
    }
    drawPalette();
    // The mark goes on the area only: the next redraw takes it away.
    surface->attachTarget(paletteArea->drawTarget());
    drawFavouriteSquare(*surface, squares.square(under->x(), under->y()), White);
    surface->detachTarget();
}

void FavouritesDialog::leftPressed(QPoint position) {
    if (chooserBusy) {
        return;
    }
    chooserBusy = true;
    // Clears the flag on every way out: no square under the press, no colour chosen, or a finished
    // edit.
    const auto done = qScopeGuard([this] { chooserBusy = false; });
    const std::optional<QPoint> under = favouriteSquareAt(position);
    if (!under) {
        return;
    }
    const ColorRef color = chooser.chooseColor(this);
    // -1 means no colour was chosen; the square and the changed flag stay as they are. Choosing
    // the colour a square already has does count as a change.
    if (color == -1) {
        return;
    }
    // Shown with the next pointer movement over the palette.
    squares.square(under->x(), under->y()).color = color;
    setChanged(true);
    GridAccessible::squareChanged(*paletteArea, *under);
}

// Reads the pixel on the area, not the entry in `squares`, so a drawn line or mark is captured in
// its own colour.
void FavouritesDialog::rightPressed(QPoint position) {
    surface->attachTarget(paletteArea->drawTarget());
    captured = surface->readPixel(position.x(), position.y());
    surface->detachTarget();
    showSelected();
}

// One message for a failed store; the palette stays changed so nothing is lost.
bool FavouritesDialog::storePalette() {
    const FileError error = storeFavourites(files, squares, path);
    if (!error.ok()) {
        // Both callers hold `asking` here, so no other button acts while the message is open.
        message(this, QString::fromStdString(fileErrorMessage(error)));
        return false;
    }
    setChanged(false);
    return true;
}

void FavouritesDialog::archive() {
    if (asking) {
        return;
    }
    asking = true;
    const auto done = qScopeGuard([this] { asking = false; });
    if (storePalette()) {
        message(this, QString::fromUtf8(StoredMessage));
    }
}

// With no changes it closes without asking. Otherwise "no" closes and drops them, "yes" closes
// only once the store has succeeded, and a failed store leaves `changed` set, so the next attempt
// asks again.
void FavouritesDialog::reject() {
    if (asking) {
        return;
    }
    asking = true;
    const auto done = qScopeGuard([this] { asking = false; });
    // A store that fails keeps the dialog open, so the colours are not lost.
    if (changed && question(this, QString::fromUtf8(StoreQuestion)) && !storePalette()) {
        return;
    }
    QDialog::reject();
}

// The file is moved aside before anything in memory changes, so a refusal or a failure leaves
// palette, picture and captured colour untouched. `changed` keeps its value either way.
void FavouritesDialog::reset() {
    if (asking) {
        return;
    }
    asking = true;
    const auto done = qScopeGuard([this] { asking = false; });
    if (!resetQuestion(this, QString::fromUtf8(ResetQuestion))) {
        return;
    }
    // The colours stay in the file and on screen when it cannot be moved aside.
    if (const FileError error = keepEarlierFavourites(files, path); !error.ok()) {
        message(this, QString::fromStdString(fileErrorMessage(error)));
        return;
    }
    squares = defaultFavourites();
    newPicture();
    drawPalette();
    // Any square may have had another colour, so readers are told about all 13 x 10 = 130 of them.
    for (int row = 0; row < PaletteRows; ++row) {
        for (int column = 0; column < PaletteColumns; ++column)
            GridAccessible::squareChanged(*paletteArea, QPoint(column, row));
    }
    // This also overwrites the caller's variable, not just the colour on show.
    captured = White;
    showSelected();
}

// Flag and button change together here; buildLayout disables the button to match the flag's
// initial false.
void FavouritesDialog::setChanged(bool value) {
    changed = value;
    storeButton->setEnabled(value);
}

} // namespace quelvara
