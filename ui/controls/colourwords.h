#pragma once

#include "document/colorref.h"

#include <QString>

namespace quelvara {

// A colour as a reader says it: "rojo 255, verde 0, azul 0"; -1 is the default colour.
QString colourInWords(ColorRef color);

// `name` followed by the colour in words: what a reader says for a colour swatch.
QString nameWithColour(const char* name, ColorRef color);

} // namespace quelvara
