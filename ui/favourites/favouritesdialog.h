#pragma once

#include "document/colorref.h"
#include "document/favouritepalette.h"
#include "files/filesystem.h"

#include <QDialog>
#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <string>

class QPushButton;

namespace quelvara {

class ColorChooser;
class DrawSurface;
class ImageControl;

enum FavouritesControl : int {
    FavouritesPaletteArea = 31001,
    FavouritesStoreButton = 31002,
    FavouritesExitButton = 31003,
    FavouritesResetButton = 31004,
    FavouritesSelectedArea = 31005,
};

// "Tus Colores Favoritos Cargalos y Guardalos": the 13 x 10 palette loaded from the favourites
// file. A left click gives a square a colour, a right click captures the colour shown under the
// pointer into `capturedColor`; "Archivar" stores, "Reseteo" starts over in white, "Salir"
// (also Escape and a close request) offers to store pending changes.
class FavouritesDialog : public QDialog {
    Q_OBJECT

public:
    using MessageFunction = std::function<void(QWidget* parent, const QString& text)>;
    using QuestionFunction = std::function<bool(QWidget* parent, const QString& text)>;

    // `programFolder` ends with "/"; `capturedColor` and `files` outlive the dialog.
    FavouritesDialog(const QString& programFolder, ColorRef& capturedColor, ColorChooser& chooser,
                     QWidget* parent = nullptr, FileSystem& files = systemFileSystem());
    ~FavouritesDialog() override;

    const FavouritePalette& palette() const { return squares; }
    bool paletteChanged() const { return changed; }

    // showMessage, and askYesNo (askBeforeDestroying for "Reseteo"), unless replaced; the
    // question function replaces both questions.
    void setMessageFunction(MessageFunction function) { message = std::move(function); }
    void setQuestionFunction(QuestionFunction function) {
        question = function;
        resetQuestion = std::move(function);
    }

    // "Salir": what Escape and closing the window do too.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void newPicture();
    void drawPalette();
    void showSelected();
    void pointerMoved(QPoint position);
    void leftPressed(QPoint position);
    void rightPressed(QPoint position);
    bool storePalette();
    void archive();
    void reset();
    void setChanged(bool value);

    FileSystem& files;
    std::string path;
    ColorRef& captured;
    ColorChooser& chooser;
    MessageFunction message;
    QuestionFunction question;
    QuestionFunction resetQuestion;
    std::unique_ptr<DrawSurface> surface;
    FavouritePalette squares;
    QImage picture;
    bool changed = false;
    bool chooserBusy = false;
    bool asking = false; // a question or message of the buttons is open
    ImageControl* paletteArea = nullptr;
    ImageControl* selectedArea = nullptr;
    QPushButton* storeButton = nullptr;
};

} // namespace quelvara
