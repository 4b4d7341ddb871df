/*
 * Drives the favourite-colours dialog through its own widgets and checks the results in the
 * palette, the stored file, the captured colour and the drawn pixels. OpenDialog shows a dialog
 * over a folder and replaces its message and question boxes with recorders, so that no box waits
 * for a user. Tests that need a stored palette write the file first, because the dialog reads it
 * when it opens. Clicks and pixel reads share image positions, worked out from a grid of squares.
 * The last two tests use the whole main window and act on its dialogs from whenShown callbacks,
 * which run while those dialogs are open.
 */
#include "document/favouritesfile.h"
#include "draw/colorconv.h"
#include "draw/fontsetup.h"
#include "files/filesystem.h"
#include "support.h"
#include "ui/cellproperties/cellpropertiesdialog.h"
#include "ui/colorchooser/colorchooser.h"
#include "ui/commandids.h"
#include "ui/controls/imagecontrol.h"
#include "ui/drawingarea.h"
#include "ui/favourites/favouritesdialog.h"
#include "ui/mainwindow.h"

#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace quelvara;

namespace {

constexpr ColorRef Red = rgb(255, 0, 0);
// These texts are compared whole with what the dialog passes to its message and question
// functions, so spacing and line ends count too.
const QString StoredMessage = QStringLiteral("Mis Colores Favoritos han sido Archivados");
const QString StoreQuestion = QStringLiteral("Desea guardar los cambios antes de Salir ?");
const QString ResetQuestion =
    QStringLiteral("Realmente desea RESETEAR ?\r\nSe perderan todos tus colores favoritos");

// The inside of a square, its outline's top-left pixel and the gap right of it.
QPoint insideOf(int column, int row) {
    // Squares repeat every 25 pixels, and 14 lands 10 pixels inside the outline: square (1, 0)
    // gives (39, 14), where its own colour is drawn.
    return {25 * column + 14, 25 * row + 14};
}
// Square (2, 3) starts at (54, 79) and its outline ends 21 pixels further, at (75, 100). Three gap
// pixels, 76 to 78, follow before column 3 starts at 79.
QPoint outlineOf(int column, int row) {
    return {25 * column + 4, 25 * row + 4};
}

// A dialog on screen over a folder of its own, its messages and questions recorded.
struct OpenDialog {
    QString folder;
    // Right clicks in the dialog end up here, and tests may also preset it after opening. Members
    // are destroyed in reverse order, so it outlives the dialog declared below.
    ColorRef captured = Black;
    ColorChooser chooser;
    std::unique_ptr<FavouritesDialog> dialog;
    QStringList messages;
    QStringList questions;
    // Read at the moment a question is asked, so a test can change its answer between two clicks
    // on the same dialog.
    bool answer = false;

    explicit OpenDialog(const QString& folder) : folder(folder) { open(); }

    // The recorders go in before the dialog is shown. Both lambdas hold this, so an OpenDialog
    // must stay where it was built.
    void open() {
        dialog = std::make_unique<FavouritesDialog>(folder, captured, chooser);
        dialog->setMessageFunction([this](QWidget*, const QString& text) { messages << text; });
        dialog->setQuestionFunction([this](QWidget*, const QString& text) {
            questions << text;
            return answer;
        });
        dialog->show();
    }

    // The name is simply appended, so the folder must end with a slash, as the one from init()
    // does.
    QString filePath() const { return folder + QStringLiteral("Mis Colores.log"); }
    // Controls carry their id in decimal as object name. The result is null when the id or the
    // type T does not match a child.
    template <class T> T* control(int id) { return dialog->findChild<T*>(QString::number(id)); }
    QPushButton* button(int id) { return control<QPushButton>(id); }
    void click(int id) { QTest::mouseClick(button(id), Qt::LeftButton); }
    ImageControl* paletteArea() { return control<ImageControl>(FavouritesPaletteArea); }

    // Positions are those of the area's image, inside its one-pixel border.
    void move(QPoint at) { QTest::mouseMove(paletteArea(), at + QPoint(1, 1)); }
    // A press and release at an image position. Image pixel (0, 0) is widget pixel (1, 1), so a
    // position of -1 reaches the border itself.
    void press(Qt::MouseButton button, QPoint at) {
        QTest::mouseClick(paletteArea(), button, {}, at + QPoint(1, 1));
    }
    // Reads the area's image, not the palette, so it tells what has been drawn so far; a palette
    // change may not be there yet.
    ColorRef shown(QPoint at) { return fromQRgb(paletteArea()->image().pixel(at)); }
    ColorRef selected(QPoint at) {
        return fromQRgb(control<ImageControl>(FavouritesSelectedArea)->image().pixel(at));
    }

    // Picks a colour for the square at this position by accepting the colour chooser that a left
    // press opens. The callback is registered before the press, because the chooser opens within
    // it and callers read the palette as soon as the press returns.
    void chooseFor(QPoint at, QColor color) {
        whenShown<QColorDialog>([color](QColorDialog& colors) {
            colors.setCurrentColor(color);
            colors.accept();
        });
        press(Qt::LeftButton, at);
    }
};

// How many pixels of the selected-colour area have exactly this colour, and their extent.
struct CaptionPixels {
    int count = 0;
    QRect extent;
};
// Counts exact matches only, so blended pixels at the edges of letters are left out. Uniting a
// null rectangle with another gives the other one, so the first hit starts the extent; with no hit
// the count is 0 and the extent stays null.
CaptionPixels captionPixels(const QImage& image, ColorRef color) {
    CaptionPixels found;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (fromQRgb(image.pixel(x, y)) == color) {
                ++found.count;
                found.extent |= QRect(x, y, 1, 1);
            }
        }
    }
    return found;
}

} // namespace

// QTest runs initTestCase() once and init() before every test function and data row. A slot ending
// in _data supplies the rows for the slot of the same name.
class FavouritesDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void controls();
    void firstOpeningWithoutFile();
    void chosenColourShowsWithNextMove();
    void archiveStoresAndSalirLeavesWithoutAsking();
    void failedArchiveKeepsChangesPending();
    void leavingAsksWhenChangesPending_data();
    void leavingAsksWhenChangesPending();
    void rightClickCapturesShownColour_data();
    void rightClickCapturesShownColour();
    void pressesOnTheBorderAreNotOnThePalette_data();
    void pressesOnTheBorderAreNotOnThePalette();
    void resetAnsweredNo();
    void resetAnsweredYes();
    void resetThatCannotKeepFileChangesNothing();
    void markFollowsPointer();
    void rightPressOpensOneDialogOnly();
    void favouriteColourReachesACell();

private:
    testsupport::PrivateSettings settings;
    // Deletes its folder from disk when destroyed, so assigning a new one in init() also clears
    // away what the previous test wrote.
    std::unique_ptr<QTemporaryDir> dir;
    QString folder;
};

void FavouritesDialogTest::initTestCase() {
    // A failure here ends the run before any test, so no test works with invalid settings.
    QVERIFY(settings.isValid());
    installFontSubstitutions();
}

void FavouritesDialogTest::init() {
    dir = std::make_unique<QTemporaryDir>();
    // The slash is part of the folder's value: file names are joined to it without a separator
    // here and in the dialog.
    folder = dir->path() + QLatin1Char('/');
}

// Pins the fixed layout that the position helpers rely on.
void FavouritesDialogTest::controls() {
    OpenDialog open(folder);
    FavouritesDialog& dialog = *open.dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Tus Colores Favoritos Cargalos y Guardalos"));
    QCOMPARE(dialog.size(), QSize(350, 357));
    QVERIFY(!dialog.parentWidget());
    QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowSystemMenuHint));
    QCOMPARE(open.paletteArea()->geometry(), QRect(8, 8, 336, 260));
    // One border pixel on each side is taken off 336 x 260. The last square, (12, 9), ends at
    // (325, 250), so the grid fits with a margin right and below.
    QCOMPARE(open.paletteArea()->image().size(), QSize(334, 258));
    // Without tracking, Qt delivers moves only while a button is held, and the mark could not
    // follow a free pointer.
    QVERIFY(open.paletteArea()->hasMouseTracking());
    QCOMPARE(open.control<ImageControl>(FavouritesSelectedArea)->geometry(),
             QRect(8, 270, 336, 50));
    QCOMPARE(open.button(FavouritesStoreButton)->text(), QStringLiteral("Archivar"));
    QCOMPARE(open.button(FavouritesStoreButton)->geometry(), QRect(8, 328, 72, 24));
    QCOMPARE(open.button(FavouritesResetButton)->text(), QStringLiteral("Reseteo"));
    QCOMPARE(open.button(FavouritesResetButton)->geometry(), QRect(136, 328, 72, 24));
    QCOMPARE(open.button(FavouritesExitButton)->text(), QStringLiteral("Salir"));
    QCOMPARE(open.button(FavouritesExitButton)->geometry(), QRect(272, 328, 72, 24));
}

// Without a file the dialog starts from the default palette, has nothing pending and must not
// create the file just by opening.
void FavouritesDialogTest::firstOpeningWithoutFile() {
    OpenDialog open(folder);
    QVERIFY(!open.dialog->paletteChanged());
    QVERIFY(!open.button(FavouritesStoreButton)->isEnabled());
    QVERIFY(open.dialog->palette() == defaultFavourites());
    // The four corner squares stand for the grid: a wrong pitch or start would show most at column
    // 12 and row 9.
    for (int row : {0, 9}) {
        for (int column : {0, 12}) {
            QCOMPARE(open.shown(outlineOf(column, row)), Black);
            // 21 pixels from the top-left is the outline's last pixel, its bottom-right corner;
            // one pixel more to the right is already gap.
            QCOMPARE(open.shown(outlineOf(column, row) + QPoint(21, 21)), Black);
            QCOMPARE(open.shown(insideOf(column, row)), White);
            QCOMPARE(open.shown(outlineOf(column, row) + QPoint(22, 0)), White); // the gap
        }
    }
    QCOMPARE(open.shown({2, 2}), White);
    QCOMPARE(open.shown({330, 100}), White); // margin right of column 12
    QVERIFY(!QFile::exists(open.filePath()));

    // The caption in black, centred on the white area.
    const QImage& area = open.control<ImageControl>(FavouritesSelectedArea)->image();
    QCOMPARE(fromQRgb(area.pixel(0, 0)), White);
    const CaptionPixels caption = captionPixels(area, Black);
    // A loose lower limit: it shows that text was drawn without tying the test to exact glyph
    // shapes.
    QVERIFY(caption.count > 50);
    QVERIFY(caption.extent.top() >= 12);
    // For a centred extent, left plus right equals width minus 1: in a width of 100, 30 and 69
    // make 99. The difference is twice the shift, so 4 allows two pixels off centre.
    QVERIFY(qAbs(caption.extent.left() + caption.extent.right() - (area.width() - 1)) <= 4);
}

// A chosen colour reaches the palette and enables the store button at once, but the image is
// redrawn only when the pointer next moves.
void FavouritesDialogTest::chosenColourShowsWithNextMove() {
    OpenDialog open(folder);
    open.chooseFor(insideOf(0, 0), Qt::red);
    QCOMPARE(open.dialog->palette().square(0, 0).color, Red);
    QVERIFY(open.dialog->paletteChanged());
    QVERIFY(open.button(FavouritesStoreButton)->isEnabled());
    QCOMPARE(open.shown(insideOf(0, 0)), White); // not redrawn yet

    // The move goes to another square on purpose: the mark turns an outline white, and the outline
    // of (0, 0) is expected black below.
    open.move(insideOf(4, 4));
    QCOMPARE(open.shown(insideOf(0, 0)), Red);
    QCOMPARE(open.shown(outlineOf(0, 0)), Black);

    // A cancelled chooser changes nothing.
    whenShown<QColorDialog>([](QColorDialog& colors) { colors.reject(); });
    // The press opens the chooser again, which is rejected at once; the square must keep its
    // default white.
    open.press(Qt::LeftButton, insideOf(1, 0));
    QCOMPARE(open.dialog->palette().square(1, 0).color, White);
}

void FavouritesDialogTest::archiveStoresAndSalirLeavesWithoutAsking() {
    {
        // The inner block destroys the first dialog before the second opens, so the red can only
        // come from the file.
        OpenDialog open(folder);
        open.chooseFor(insideOf(0, 0), Qt::red);
        open.click(FavouritesStoreButton);
        QCOMPARE(open.messages, QStringList{StoredMessage});
        // 13 columns by 10 rows make 130 squares of 24 bytes, so the file holds 3120 bytes.
        QCOMPARE(QFile(open.filePath()).size(), 130 * 24);
        QVERIFY(!open.dialog->paletteChanged());
        QVERIFY(!open.button(FavouritesStoreButton)->isEnabled());
        open.click(FavouritesExitButton);
        // Storing cleared the pending state, so there is nothing to ask about.
        QVERIFY(open.questions.isEmpty());
        QVERIFY(!open.dialog->isVisible());
        // The exit button rejects the dialog even after a successful store, so the result does not
        // tell whether anything was saved.
        QCOMPARE(open.dialog->result(), int(QDialog::Rejected));
    }
    // Opened again, the palette comes from the file.
    OpenDialog again(folder);
    // No move is needed here: a palette read on opening is drawn straight away, unlike a newly
    // chosen colour.
    QCOMPARE(again.shown(insideOf(0, 0)), Red);
    QCOMPARE(again.shown(insideOf(1, 0)), White);
}

// A regular file stands where the folder should be: every store fails, without permissions.
void FavouritesDialogTest::failedArchiveKeepsChangesPending() {
    // With a file under this name, a path such as ocupado/Mis Colores.log cannot be created.
    // Unlike a read-only folder, this also holds for a user who may ignore permissions.
    QFile blocker(dir->filePath("ocupado"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    OpenDialog open(dir->filePath("ocupado/"));
    open.chooseFor(insideOf(2, 2), Qt::red);
    open.click(FavouritesStoreButton);
    QCOMPARE(open.messages, QStringList{"Err:  52 Bad file name or number"});
    // The changes count as pending until a store succeeds, so the button stays enabled for another
    // try.
    QVERIFY(open.dialog->paletteChanged());
    QVERIFY(open.button(FavouritesStoreButton)->isEnabled());

    // "Salir" still asks; a store that fails there keeps the dialog and its colours.
    open.answer = true;
    open.click(FavouritesExitButton);
    QCOMPARE(open.questions, QStringList{StoreQuestion});
    // The first message came from the store button, the second from the store tried on leaving.
    // Leaving is silent on success but still reports a failure.
    QCOMPARE(open.messages.size(), 2);
    QVERIFY(open.dialog->isVisible());
    // Answering no gives the colours up, which is the way out when storing keeps failing.
    open.answer = false;
    open.click(FavouritesExitButton);
    QVERIFY(!open.dialog->isVisible());
}

void FavouritesDialogTest::leavingAsksWhenChangesPending_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("answer");
    QTest::newRow("Salir, Yes") << "Salir" << true;
    QTest::newRow("Salir, No") << "Salir" << false;
    QTest::newRow("Escape, Yes") << "Escape" << true;
    QTest::newRow("close, No") << "close" << false;
}

// The exit button, the Escape key and closing the window must lead to the same single question;
// the answer decides whether the file is written before the dialog goes away.
void FavouritesDialogTest::leavingAsksWhenChangesPending() {
    QFETCH(QString, how);
    QFETCH(bool, answer);
    OpenDialog open(folder);
    // The last square of the grid, so the check below also covers the end of the stored file.
    open.chooseFor(insideOf(12, 9), Qt::red);
    open.answer = answer;
    if (how == "Salir") {
        open.click(FavouritesExitButton);
    } else if (how == "Escape") {
        QTest::keyClick(open.dialog.get(), Qt::Key_Escape);
    } else {
        open.dialog->close();
    }
    QCOMPARE(open.questions, QStringList{StoreQuestion});
    QVERIFY(open.messages.isEmpty()); // no success message when leaving
    QVERIFY(!open.dialog->isVisible());
    // The file exists exactly when the answer was yes: a no must not leave even an empty one.
    QCOMPARE(QFile::exists(open.filePath()), answer);
    if (answer) {
        QCOMPARE(loadFavourites(systemFileSystem(),
                                favouritesFilePath(QFile::encodeName(folder).toStdString()))
                     .square(12, 9)
                     .color,
                 Red);
    }
}

void FavouritesDialogTest::rightClickCapturesShownColour_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("marked"); // the pointer moved over that square first
    QTest::addColumn<int>("colour");
    QTest::newRow("red square") << insideOf(0, 0) << false << Red;
    QTest::newRow("black square") << insideOf(1, 0) << false << Black;
    // Square (0, 0) ends at 25, so this is (27, 9), in the gap between 26 and 28.
    QTest::newRow("gap") << outlineOf(0, 0) + QPoint(23, 5) << false << White;
    QTest::newRow("margin") << QPoint(330, 250) << false << White;
    QTest::newRow("outline") << outlineOf(2, 0) << false << Black;
    // The same pixel as the row above, but the mark has turned the outline white, so white is what
    // must be captured.
    QTest::newRow("marked outline") << outlineOf(2, 0) << true << White;
}

// A right click takes the colour of the pixel under the pointer, not the palette entry of the
// square. Gaps, margins and outlines therefore give a colour too.
void FavouritesDialogTest::rightClickCapturesShownColour() {
    QFETCH(QPoint, at);
    QFETCH(bool, marked);
    QFETCH(int, colour);
    FavouritePalette stored = defaultFavourites();
    stored.square(0, 0).color = Red;
    stored.square(1, 0).color = Black;
    QVERIFY(storeFavourites(systemFileSystem(), stored,
                            QFile::encodeName(folder).toStdString() + "Mis Colores.log")
                .ok());
    OpenDialog open(folder);
    // A start value that matches none of the expected colours, so a press that captures nothing
    // cannot pass.
    open.captured = 0x00123456;
    if (marked) {
        // Five pixels in from the outline's corner is still the same square: (54, 4) becomes (59,
        // 9), which marks square (2, 0).
        open.move(at + QPoint(5, 5));
    }
    open.press(Qt::RightButton, at);
    QCOMPARE(open.captured, colour);
    QCOMPARE(open.selected({2, 2}), colour);
    // The caption must stay readable on the captured colour: white on black, and black on the red
    // and white of the other rows.
    const ColorRef caption = colour == Black ? White : Black;
    const QImage& area = open.control<ImageControl>(FavouritesSelectedArea)->image();
    QVERIFY(captionPixels(area, caption).count > 50);
}

void FavouritesDialogTest::pressesOnTheBorderAreNotOnThePalette_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("at"); // image positions: the border lies at -1, 334 and 258
    // Each button gets four rows. In widget pixels the border lies at 0 on the left and top, at
    // 335 on the right and at 259 at the bottom.
    for (const auto& [name, button] :
         {std::pair{"left", Qt::LeftButton}, std::pair{"right", Qt::RightButton}}) {
        QTest::addRow("%s, left edge", name) << button << QPoint(-1, 10);
        QTest::addRow("%s, top edge", name) << button << QPoint(10, -1);
        QTest::addRow("%s, right edge", name) << button << QPoint(334, 100);
        QTest::addRow("%s, bottom edge", name) << button << QPoint(100, 258);
    }
}

void FavouritesDialogTest::pressesOnTheBorderAreNotOnThePalette() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, at);
    OpenDialog open(folder);
    open.captured = 0x00123456;
    // A deep copy of the state before the press; a reference would follow any redraw and the
    // comparison below would prove nothing.
    const QImage selected = open.control<ImageControl>(FavouritesSelectedArea)->image().copy();
    // Must exist before the press, so that it notices a chooser opened by it.
    const testsupport::ChooserGuard chooser;
    open.press(button, at);
    QVERIFY(!chooser.opened());
    QCOMPARE(open.captured, 0x00123456);
    QCOMPARE(open.control<ImageControl>(FavouritesSelectedArea)->image(), selected);
    QVERIFY(!open.button(FavouritesStoreButton)->isEnabled());
}

// Declining the reset leaves the file, the drawn palette and the captured colour as they were.
void FavouritesDialogTest::resetAnsweredNo() {
    FavouritePalette stored = defaultFavourites();
    stored.square(0, 0).color = Red;
    const std::string path = QFile::encodeName(folder).toStdString() + "Mis Colores.log";
    QVERIFY(storeFavourites(systemFileSystem(), stored, path).ok());
    OpenDialog open(folder);
    open.captured = Red;
    open.answer = false;
    open.click(FavouritesResetButton);
    QCOMPARE(open.questions, QStringList{ResetQuestion});
    QVERIFY(favouritesFileExists(systemFileSystem(), path));
    QCOMPARE(open.shown(insideOf(0, 0)), Red);
    QCOMPARE(open.captured, Red);
}

// A confirmed reset moves the stored file to a second name, restores the default palette and puts
// the captured colour back to white.
void FavouritesDialogTest::resetAnsweredYes() {
    FavouritePalette stored = defaultFavourites();
    stored.square(0, 0).color = Red;
    stored.square(0, 0).left = 100; // off its place: Reseteo puts it back
    const std::string path = QFile::encodeName(folder).toStdString() + "Mis Colores.log";
    QVERIFY(storeFavourites(systemFileSystem(), stored, path).ok());
    OpenDialog open(folder);
    open.chooseFor(insideOf(5, 5), Qt::blue);
    // Needed before the right click: the click reads the drawn pixel, and the blue is drawn only
    // with a move.
    open.move(insideOf(6, 6));
    open.press(Qt::RightButton, insideOf(5, 5));
    QCOMPARE(open.captured, rgb(0, 0, 255));
    open.answer = true;
    open.click(FavouritesResetButton);
    QVERIFY(!favouritesFileExists(systemFileSystem(), path));
    // The kept file equals the palette stored at the start, red square and odd position included.
    // The blue, which was never stored, is not in it.
    QVERIFY(loadFavourites(systemFileSystem(), QFile::encodeName(folder).toStdString() +
                                                   "Mis Colores anterior.log") == stored);
    QVERIFY(open.dialog->palette() == defaultFavourites());
    // The reset redraws at once, without waiting for a move.
    QCOMPARE(open.shown(insideOf(0, 0)), White);
    QCOMPARE(open.shown(outlineOf(0, 0)), Black);
    QCOMPARE(open.captured, White);
    QCOMPARE(open.selected({2, 2}), White);
    const QImage& area = open.control<ImageControl>(FavouritesSelectedArea)->image();
    QVERIFY(captionPixels(area, Black).count > 50);
    // Pending changes stay pending: "Salir" would still offer to store the white palette.
    QVERIFY(open.dialog->paletteChanged());
    QVERIFY(open.button(FavouritesStoreButton)->isEnabled());
}

// A full folder where the earlier file would go: one message, and file, palette and colour stay.
void FavouritesDialogTest::resetThatCannotKeepFileChangesNothing() {
    FavouritePalette stored = defaultFavourites();
    stored.square(0, 0).color = Red;
    const std::string path = QFile::encodeName(folder).toStdString() + "Mis Colores.log";
    QVERIFY(storeFavourites(systemFileSystem(), stored, path).ok());
    // Makes a folder under the name the old file would get, with another folder inside, so it can
    // be neither replaced by a file nor removed as empty.
    QVERIFY(QDir(folder).mkpath("Mis Colores anterior.log/dentro"));
    OpenDialog open(folder);
    open.captured = Red;
    open.answer = true;
    open.click(FavouritesResetButton);
    QCOMPARE(open.messages.size(), 1);
    // Only the start is compared; the number and the wording of the error are left open.
    QVERIFY(open.messages.front().startsWith("Err: "));
    QVERIFY(loadFavourites(systemFileSystem(), path) == stored);
    QCOMPARE(open.shown(insideOf(0, 0)), Red);
    QCOMPARE(open.captured, Red);
}

// The mark is a white outline on the square under the pointer. At most one square has it, so
// moving on must turn the previous outline black again.
void FavouritesDialogTest::markFollowsPointer() {
    OpenDialog open(folder);
    open.move(insideOf(2, 3));
    QCOMPARE(open.shown(outlineOf(2, 3)), White);
    QCOMPARE(open.shown(outlineOf(3, 3)), Black);
    QCOMPARE(open.shown(insideOf(2, 3)), White);
    open.move(insideOf(3, 3));
    QCOMPARE(open.shown(outlineOf(2, 3)), Black);
    QCOMPARE(open.shown(outlineOf(3, 3)), White);
    QCOMPARE(open.shown(outlineOf(3, 3) + QPoint(21, 21)), White);
    // The border and the margin below the last row hit no square: the mark stays.
    open.move({-1, 10});
    // Row 9 ends at 250 and the image at 257, so 255 is on the image but below the squares.
    open.move({10, 255});
    QCOMPARE(open.shown(outlineOf(0, 0)), Black);
    QCOMPARE(open.shown(outlineOf(3, 3)), White);
}

// The command alone opens nothing: a right press on the drawing area does, and only once there is
// a table. A second press while the dialog is open must not add another.
void FavouritesDialogTest::rightPressOpensOneDialogOnly() {
    MainWindow window(folder);
    window.show();
    DrawingArea& area = window.drawingArea();
    window.onCommand(FavouriteColorsCommand);
    QTest::mouseClick(&area, Qt::RightButton, {}, {100, 100});
    QVERIFY(!window.favouritesDialog()); // no table yet

    // Stands in for the new-table dialog and answers at once, so the command runs through without
    // waiting.
    window.newTableDialog = [](Timetable&, const CellEditState&, ColorChooser&) {
        return NewTableChoice{true, 4, 3};
    };
    window.onCommand(NewTableCommand);
    // A value the callback cannot leave behind, so the check after the click also fails when the
    // dialog never opened.
    int dialogs = -1;
    bool flagWhileOpen = false;
    whenShown<FavouritesDialog>([&](FavouritesDialog& dialog) {
        flagWhileOpen = window.core().favouritesOpen;
        // Sent to the widget rather than to its platform window, so modality does not hold it
        // back; the window itself has to refuse a second dialog.
        QTest::mouseClick(&area, Qt::RightButton, {}, {200, 100});
        dialogs = 0;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // Adds 1 for a favourites dialog and 0 for other windows. Hidden top-level widgets are
            // listed too, so an unshown second dialog would count.
            dialogs += qobject_cast<FavouritesDialog*>(widget) != nullptr;
        }
        QCOMPARE(window.favouritesDialog(), &dialog);
        dialog.reject();
    });
    QTest::mouseClick(&area, Qt::RightButton, {}, {100, 100});
    QCOMPARE(dialogs, 1);
    QVERIFY(flagWhileOpen);
    // By now the click has returned and the dialog is closed, so the flag and the pointer must
    // both be cleared, or a later press could open nothing.
    QVERIFY(!window.core().favouritesOpen);
    QVERIFY(!window.favouritesDialog());
}

// With the cell editor open: a right press on the table opens the favourites, a right click
// there takes red, and the editor's background swatch gives it to the cell.
void FavouritesDialogTest::favouriteColourReachesACell() {
    FavouritePalette stored = defaultFavourites();
    stored.square(0, 0).color = Red;
    QVERIFY(storeFavourites(systemFileSystem(), stored,
                            QFile::encodeName(folder).toStdString() + "Mis Colores.log")
                .ok());
    MainWindow window(folder);
    window.show();
    window.core().newTable(6, 3);
    window.onCommand(FavouriteColorsCommand);
    DrawingArea& area = window.drawingArea();
    bool favouritesShown = false;
    whenShown<CellPropertiesDialog>([&](CellPropertiesDialog& cellEditor) {
        // Registered from inside the editor's callback, because this dialog opens only with the
        // right press further down, while the editor is still open.
        whenShown<FavouritesDialog>([&](FavouritesDialog& favourites) {
            favouritesShown = true;
            auto* palette = favourites.findChild<QWidget*>(QString::number(FavouritesPaletteArea));
            QTest::mouseClick(palette, Qt::RightButton, {}, insideOf(0, 0) + QPoint(1, 1));
            favourites.reject();
        });
        // Returns once the favourites are closed, so the swatch press that follows already finds
        // red as the captured colour.
        QTest::mouseClick(&area, Qt::RightButton, {}, {500, 300});
        QTest::mousePress(cellEditor.findChild<QWidget*>(QString::number(CellBackSwatch)),
                          Qt::LeftButton, {}, QPoint(5, 5));
        cellEditor.findChild<QPushButton*>(QString::number(CellAccept))->click();
    });
    QTest::mouseClick(&area, Qt::LeftButton, {}, {201, 201}); // cell (1, 1)
    QVERIFY(favouritesShown);
    QCOMPARE(window.core().capturedColor, Red);
    QCOMPARE(window.core().timetable().cellAt(1, 1).format.backColor, Red);
    // The format alone would not show that the table was drawn again, so a pixel of the drawing
    // area is checked as well.
    QCOMPARE(fromQRgb(area.image().pixel(250, 250)), Red);
    QVERIFY(!window.core().favouritesOpen);
    QVERIFY(!window.core().editorOpen);
}

// The test class is declared in a .cpp file, so its generated meta-object code has to be included
// after it.
QTEST_MAIN(FavouritesDialogTest)
#include "tst_ui_favouritesdialog.moc"
