#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace quelvara {

// Explicit little-endian access to fixed-layout records, independent of the host's byte order.

inline void writeInt16(std::span<std::uint8_t> out, std::size_t offset, std::int16_t value) {
    const auto bits = static_cast<std::uint16_t>(value);
    out[offset] = static_cast<std::uint8_t>(bits & 0xFF);
    out[offset + 1] = static_cast<std::uint8_t>(bits >> 8);
}

inline void writeInt32(std::span<std::uint8_t> out, std::size_t offset, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i) {
        out[offset + i] = static_cast<std::uint8_t>((bits >> (8 * i)) & 0xFF);
    }
}

inline std::int16_t readInt16(std::span<const std::uint8_t> in, std::size_t offset) {
    const auto bits = static_cast<std::uint16_t>(in[offset] | (in[offset + 1] << 8));
    return static_cast<std::int16_t>(bits);
}

inline std::int32_t readInt32(std::span<const std::uint8_t> in, std::size_t offset) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        bits |= static_cast<std::uint32_t>(in[offset + i]) << (8 * i);
    }
    return static_cast<std::int32_t>(bits);
}

} // namespace quelvara
