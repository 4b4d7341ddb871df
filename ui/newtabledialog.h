#pragma once

#include <cstdint>

class QWidget;

namespace quelvara {

class Timetable;
class CellEditState;
class ColorChooser;

struct NewTableChoice {
    bool accepted = false;
    std::int16_t columns = 0;
    std::int16_t rows = 0;
};

// "Nuevo Horario": asks for the counts and changes the document's lineColor and lineThickness
// the moment the user picks them (kept even when cancelled).
NewTableChoice showNewTableDialog(Timetable& document, const CellEditState& editState,
                                  ColorChooser& chooser);

} // namespace quelvara
