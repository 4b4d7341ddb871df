#pragma once

namespace quelvara {

// Maps the Windows face names the program uses onto installed fonts and registers the Tahoma
// files of fonts-wine, which fontconfig does not see. Call once after the application exists.
void installFontSubstitutions();

} // namespace quelvara
