#pragma once

#include "document/colorref.h"

#include <array>

class QWidget;

namespace quelvara {

// The editor's one colour chooser with its run-wide custom colours (black at start, never
// stored).
class ColorChooser {
public:
    ColorChooser();

    // Modal to `owner` only, at owner + (30, 30), mid-grey preselected. The chosen colour, or
    // -1 when cancelled; custom colours the user defined are kept either way.
    ColorRef chooseColor(QWidget* owner);

    std::array<ColorRef, 16> customColors;
};

} // namespace quelvara
