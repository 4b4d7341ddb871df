#pragma once

namespace quelvara {

// Shown in the "Autor" box; kept here until the project has a home of its own.
inline constexpr const char* AuthorAddress = "https://quelvara.example/";
inline constexpr const char* AuthorDomain = "quelvara.example";

} // namespace quelvara
