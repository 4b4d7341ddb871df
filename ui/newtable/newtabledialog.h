#pragma once

#include "document/colorref.h"

#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>

class QLineEdit;
class QListWidget;

namespace quelvara {

class Timetable;
class CellEditState;
class ColorChooser;
class DrawSurface;
class ImageControl;

struct NewTableChoice {
    bool accepted = false;
    std::int16_t columns = 0;
    std::int16_t rows = 0;
};

enum NewTableControl : int {
    NewTablePreview = 11001,
    NewTablePreviewLabel = 11002,
    NewTableColumnsLabel = 11003,
    NewTableRowsLabel = 11004,
    NewTableTimesLabel = 11005,
    NewTableColumnsBox = 11006,
    NewTableRowsBox = 11007,
    NewTableColorButton = 11013,
    NewTableColorLabel = 11014,
    NewTableSwatch = 11015,
    NewTableThicknessLabel = 11016,
    NewTableThicknessList = 11017,
    NewTableCancel = 11023,
    NewTableAccept = 11024,
};

// "Nuevo Horario": asks for the counts and changes the document's lineColor and lineThickness
// the moment the user picks them (kept even when cancelled).
class NewTableDialog : public QDialog {
    Q_OBJECT

public:
    using MessageFunction = std::function<void(QWidget* parent, const QString& text)>;

    NewTableDialog(Timetable& document, const CellEditState& editState, ColorChooser& chooser,
                   QWidget* parent = nullptr);
    ~NewTableDialog() override;

    // Meaningful once the dialog was accepted.
    NewTableChoice choice() const { return chosen; }

    // Where refused counts are reported; showMessage unless replaced.
    void setMessageFunction(MessageFunction function) { message = std::move(function); }

private:
    void buildLayout();
    void fillThicknessList();
    void clearPreview(ColorRef color);
    void fillSwatch();
    void drawPreviewGrid(bool opening);
    void chooseLineColor();
    void thicknessSelected();
    void acceptCounts();

    Timetable& document;
    const CellEditState& editState;
    ColorChooser& chooser;
    MessageFunction message;
    std::unique_ptr<DrawSurface> surface;
    ImageControl* preview = nullptr;
    ImageControl* swatch = nullptr;
    QLineEdit* columnsBox = nullptr;
    QLineEdit* rowsBox = nullptr;
    QListWidget* thicknessList = nullptr;
    NewTableChoice chosen;
};

// Builds the dialog, waits for it (the rest of the program keeps working) and returns what was
// chosen. While `open` holds a dialog, another call does nothing and returns "not accepted".
NewTableChoice showNewTableDialog(Timetable& document, const CellEditState& editState,
                                  ColorChooser& chooser, QPointer<NewTableDialog>& open);

} // namespace quelvara
