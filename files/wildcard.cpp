/*
 * Finds either wildcard anywhere in the path, folder parts included.
 */
#include "files/wildcard.h"

namespace quelvara {

bool hasWildcard(std::string_view path) {
    return path.find_first_of("*?") != std::string_view::npos;
}

} // namespace quelvara
