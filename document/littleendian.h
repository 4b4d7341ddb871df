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
    // Spelled out rather than looped, so the compiler makes it one store on little-endian hosts.
    const auto bits = static_cast<std::uint32_t>(value);
    out[offset] = static_cast<std::uint8_t>(bits & 0xFF);
    out[offset + 1] = static_cast<std::uint8_t>((bits >> 8) & 0xFF);
    out[offset + 2] = static_cast<std::uint8_t>((bits >> 16) & 0xFF);
    out[offset + 3] = static_cast<std::uint8_t>(bits >> 24);
}

inline std::int16_t readInt16(std::span<const std::uint8_t> in, std::size_t offset) {
    const auto bits = static_cast<std::uint16_t>(in[offset] | (in[offset + 1] << 8));
    return static_cast<std::int16_t>(bits);
}

inline std::int32_t readInt32(std::span<const std::uint8_t> in, std::size_t offset) {
    // Spelled out rather than looped, so the compiler makes it one load on little-endian hosts.
    const std::uint32_t bits = static_cast<std::uint32_t>(in[offset]) |
                               static_cast<std::uint32_t>(in[offset + 1]) << 8 |
                               static_cast<std::uint32_t>(in[offset + 2]) << 16 |
                               static_cast<std::uint32_t>(in[offset + 3]) << 24;
    return static_cast<std::int32_t>(bits);
}

} // namespace quelvara
