#pragma once

#include "document/colorref.h"

#include <QDialog>
#include <QString>
#include <memory>

namespace quelvara {

class DrawSurface;

enum CapturedColorControl : int {
    CapturedSwatch = 21002,
    CapturedText = 21003,
    CapturedAccept = 21004,
};

// "&H" and the eight upper-case hexadecimal digits of the 32 bits: 00BBGGRR.
QString capturedColorText(ColorRef color);

// "Color Captado": shows one captured colour as a swatch and as its number until "Aceptar".
// Escape and a close request act as "Aceptar".
class CapturedColorBox : public QDialog {
    Q_OBJECT

public:
    explicit CapturedColorBox(ColorRef color, QWidget* parent = nullptr);
    ~CapturedColorBox() override;

private:
    void buildControls();
    void fillSwatch(ColorRef color);

    std::unique_ptr<DrawSurface> surface;
};

// Builds a box for `color` and waits for it; the rest of the program keeps working.
void showCapturedColorBox(ColorRef color);

} // namespace quelvara
