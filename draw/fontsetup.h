#pragma once

#include <QStringList>

namespace quelvara {

// Maps the face names that work files and dialogs name onto installed fonts. Call once after
// the application exists.
void installFontSubstitutions();

// Those face names whose substitute is installed, for font lists that must offer them.
QStringList substitutedWindowsFaces();

} // namespace quelvara
