#pragma once

namespace quelvara {

// Control and menu command ids of the main window; objectNames carry them in decimal.
inline constexpr int DrawingAreaId = 1001;

inline constexpr int ExitCommand = 1002;
inline constexpr int NewTableCommand = 1003;
inline constexpr int AuthorCommand = 1005;
inline constexpr int SaveCommand = 1006;
inline constexpr int ReadCommand = 1007;
inline constexpr int EditCellCommand = 1009;
inline constexpr int ExportCommand = 1010;
inline constexpr int CopyCellCommand = 1011;
inline constexpr int PasteCellCommand = 1012;
inline constexpr int CaptureColorCommand = 1015;
inline constexpr int FavouriteColorsCommand = 1016;

} // namespace quelvara
