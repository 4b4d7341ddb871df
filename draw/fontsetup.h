#pragma once

#include <QStringList>

namespace quelvara {

// Maps the Windows face names the program uses onto installed fonts. Call once after the
// application exists.
void installFontSubstitutions();

// The Windows face names whose substitute is installed, for font lists that must offer them.
QStringList substitutedWindowsFaces();

} // namespace quelvara
