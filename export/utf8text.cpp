/*
 * Converts Windows-1252 text to UTF-8 by looking up bytes in a 256-entry table, which is built
 * once, on first use, from the program's own decoder. ASCII bytes skip the table, being the same
 * in both encodings.
 */
#include "export/utf8text.h"

#include "document/windows1252.h"

#include <QString>
#include <algorithm>
#include <array>

namespace quelvara {

namespace {

using Table = std::array<std::string, 256>;

const Table& utf8Bytes() {
    static const Table table = [] {
        Table made;
        for (int byte = 0; byte < 256; ++byte) {
            const char c = char(byte);
            made[std::size_t(byte)] =
                QString::fromStdU16String(decodeWindows1252({&c, 1})).toUtf8().toStdString();
        }
        return made;
    }();
    return table;
}

} // namespace

// Written through a pointer into room for the longest result: no character is more than three
// bytes in UTF-8.
void appendUtf8(std::string& out, std::string_view windows1252) {
    const Table& table = utf8Bytes();
    const std::size_t start = out.size();
    out.resize(start + windows1252.size() * 3);
    char* to = out.data() + start;
    for (const char c : windows1252) {
        if (static_cast<unsigned char>(c) < 0x80) {
            *to++ = c;
        } else {
            const std::string& bytes = table[static_cast<unsigned char>(c)];
            to = std::copy(bytes.begin(), bytes.end(), to);
        }
    }
    // Cuts the room that was not used: "a€" is two bytes in, gets room for 6 and keeps 1 + 3 = 4.
    // What `out` held before `start` is left as it was.
    out.resize(std::size_t(to - out.data()));
}

std::string utf8Of(std::string_view windows1252) {
    std::string out;
    out.reserve(windows1252.size());
    appendUtf8(out, windows1252);
    return out;
}

} // namespace quelvara
