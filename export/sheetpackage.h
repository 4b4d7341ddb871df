#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quelvara {

// The parts of a zip package (xlsx, ods), inflated whole under caps a hostile file cannot pass:
// what a part really inflates to is counted, never what its header claims.
class SheetPackage {
public:
    static constexpr std::uint64_t MaxPartBytes = std::uint64_t(64) << 20;
    static constexpr std::uint64_t MaxTotalBytes = std::uint64_t(256) << 20;
    static constexpr std::uint64_t MaxParts = 10000;

    // False with `problem` saying why, in Spanish, when the package is damaged or too large.
    bool open(std::string_view bytes, std::string& problem);

    // The part of that name, or null.
    std::string* part(std::string_view name);
    void addPart(std::string name, std::string bytes);

    // A zip of the parts as they are now, stored without compression for the reader that follows.
    std::string pack() const;

    std::vector<std::pair<std::string, std::string>> parts; // in the package's order
};

} // namespace quelvara
