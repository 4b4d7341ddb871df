/*
 * Turns a cell's flags into a style mask, copies content between cells and cuts strings to their
 * record fields.
 */
#include "document/cell.h"

namespace quelvara {

namespace {

// A stored value ends at its first zero byte and never exceeds its field.
std::string cutTo(std::string value, std::size_t limit) {
    const auto zero = value.find('\0');
    if (zero != std::string::npos) {
        value.resize(zero);
    }
    // One byte is one character in Windows-1252, so the cut cannot split a character.
    if (value.size() > limit) {
        value.resize(limit);
    }
    return value;
}

} // namespace

// Bold and underline give 1 + 4 = 5. A flag holding 2 or -1 adds nothing, as flagOn() accepts only
// 1.
int styleMask(const CellFormat& format) {
    int mask = 0;
    if (flagOn(format.bold)) {
        mask |= StyleBold;
    }
    if (flagOn(format.italic)) {
        mask |= StyleItalic;
    }
    if (flagOn(format.underline)) {
        mask |= StyleUnderline;
    }
    if (flagOn(format.strikeOut)) {
        mask |= StyleStrikeOut;
    }
    if (flagOn(format.leading)) {
        mask |= StyleLeading;
    }
    return mask;
}

void copyCellContent(const Cell& source, Cell& target) {
    target.format = source.format;
    target.text = source.text;
    target.alignment = source.alignment;
}

std::string cutFontName(std::string value) {
    return cutTo(std::move(value), FontNameMax);
}

std::string cutCellText(std::string value) {
    return cutTo(std::move(value), CellTextMax);
}

} // namespace quelvara
