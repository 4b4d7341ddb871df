/*
 * Converts between single-byte stored text and UTF-16 through one 32-entry table for 0x80 to 0x9F;
 * outside that range a byte and its code unit have the same value. Decoding indexes the table and
 * encoding searches it, so both directions follow the same mapping.
 */
#include "document/windows1252.h"

#include <array>
#include <cstdint>

namespace quelvara {

namespace {

// 0x80..0x9F; the undefined bytes keep their own value as C1 controls.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char16_t decodeByte(std::uint8_t byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        return HighControls[byte - 0x80];
    }
    return byte;
}

constexpr bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
constexpr bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

char encodeUnit(char16_t c) {
    // 0x80 to 0x9F is left out here, since those values are right only if the table lists them:
    // U+0081 is found at index 1 and gives byte 0x81, while U+0080 is not listed and gives '?'.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<char>(c);
    }
    for (std::size_t i = 0; i < HighControls.size(); ++i) {
        if (HighControls[i] == c) {
            return static_cast<char>(0x80 + i);
        }
    }
    return '?';
}

} // namespace

std::u16string decodeWindows1252(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        text.push_back(decodeByte(static_cast<std::uint8_t>(byte)));
    }
    return text;
}

std::string encodeWindows1252(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // A surrogate without its partner skips nothing and gives its own '?'; the length test
        // keeps the look-ahead inside the text.
        if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            ++i; // one character outside the code page, one '?'
        }
        bytes.push_back(encodeUnit(c));
    }
    return bytes;
}

} // namespace quelvara
