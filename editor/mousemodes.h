#pragma once

namespace quelvara {

// What a button press on the table does, as chosen in the "Raton" menu.
enum LeftMouseMode : int { EditCell = 1, CopyCell = 2, PasteCell = 3 };
enum RightMouseMode : int { CaptureColor = 1, FavouriteColors = 2 };

} // namespace quelvara
