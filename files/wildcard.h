#pragma once

#include <string_view>

namespace quelvara {

// "*" and "?" are wildcards in the work file format's names: such a name names no file.
bool hasWildcard(std::string_view path);

} // namespace quelvara
