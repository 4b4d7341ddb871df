#pragma once

namespace quelvara {

// Control and menu command ids of the help window; objectNames carry them in decimal.
inline constexpr int PageAreaId = 1001;
inline constexpr int PreviousPageCommand = 1002;
inline constexpr int NextPageCommand = 1003;
inline constexpr int FirstPageCommand = 1004;
inline constexpr int LastPageCommand = 1005;

inline constexpr int FirstPage = 1;
inline constexpr int LastPage = 10;

inline constexpr int PageWidth = 794;
inline constexpr int PageHeight = 900;
inline constexpr int PageSpacing = 920; // a page and the white gap below it
inline constexpr int StripHeight = LastPage * PageSpacing;

inline constexpr int HelpClientWidth = 860;
inline constexpr int HelpClientHeight = 560; // below the menu bar
inline constexpr int PageAreaLeft = 5;
inline constexpr int PageAreaTop = 5;
inline constexpr int PageAreaWidth = 850;
inline constexpr int PageAreaHeight = 550;

// Embedded images, named by their resource number.
inline constexpr int HelpIconImage = 101;
inline constexpr int FirstPageImage = 201;
inline constexpr int PreviousPageImage = 301;
inline constexpr int NextPageImage = 302;
inline constexpr int FirstPageMenuImage = 303;
inline constexpr int LastPageMenuImage = 304;

} // namespace quelvara
