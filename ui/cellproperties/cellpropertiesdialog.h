#pragma once

#include "document/colorref.h"

#include <QDialog>
#include <QStringList>
#include <memory>

class QAbstractButton;
class QCheckBox;
class QPlainTextEdit;

namespace quelvara {

class CellEditState;
class ColorChooser;
class DrawSurface;
class FontList;
class ImageControl;
class SizeList;
struct CellFormat;

enum CellPropertiesControl : int {
    CellFontLabel = 10090,
    CellFontList = 10100,
    CellSizeLabel = 10110,
    CellSizeList = 10120,
    CellBold = 10130,
    CellItalic = 10140,
    CellUnderline = 10150,
    CellStrikeOut = 10160,
    CellLeading = 10180,
    CellStyles = 10190,
    CellPreview = 10200,
    CellBackLabel = 10210,
    CellBackButton = 10220,
    CellBackSwatch = 10230,
    CellTextButton = 10240,
    CellTextLabel = 10250,
    CellTextSwatch = 10260,
    CellCancel = 10270,
    CellAccept = 10280,
    CellTextBox = 10310,
    CellAlignLeft = 10330,
    CellAlignRight = 10340,
    CellAlignCenter = 10350,
    CellAlignJustified = 10360,
};

inline constexpr int CellTextBoxLimit = 273;

// The text the text box's raw content gives on "Aceptar": its first 273 characters, each line
// break (a paragraph or line separator, CR LF, CR or LF) then one space. Breaks count as CR LF,
// as the platform's edit control holds them.
QString takeCellText(const QString& content);

// "Propiedades Texto": edits the CellEditState's working set and alignment; "Aceptar" commits
// the working set and takes the text. A swatch click sets both sets to the captured colour.
// Reactivated, it gives the focus back to the control that had it: the toolkit keeps each
// window's focus widget, and restoring it ourselves would undo the click that reactivates it.
class CellPropertiesDialog : public QDialog {
    Q_OBJECT

public:
    CellPropertiesDialog(CellEditState& state, const ColorRef& capturedColor, ColorChooser& chooser,
                         const QStringList& families, QWidget* parent = nullptr);
    ~CellPropertiesDialog() override;

    bool accepted() const { return acceptedFlag; }
    void drawPreview();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls(const QStringList& families);
    void selectCommittedFace();
    void initialise();
    void connectEvents();
    void clearSwatch(int id, ColorRef color);
    void chooseColor(int swatch, ColorRef CellFormat::*field);
    void swatchClicked(int swatch, ColorRef CellFormat::*field);
    void styleToggled(QCheckBox* box, std::int32_t CellFormat::*flag);
    void take();

    CellEditState& state;
    const ColorRef& capturedColor;
    ColorChooser& chooser;
    std::unique_ptr<DrawSurface> surface;
    FontList* fontList = nullptr;
    SizeList* sizeList = nullptr;
    QPlainTextEdit* textBox = nullptr;
    bool acceptedFlag = false;
};

// Builds the dialog on `state` (just loaded from the cell), waits for it while the rest of the
// program keeps working, and returns whether it was closed with "Aceptar".
bool openCellEditor(CellEditState& state, const ColorRef& capturedColor, ColorChooser& chooser);

} // namespace quelvara
