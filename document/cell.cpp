#include "document/cell.h"

namespace quelvara {

namespace {

// A stored value ends at its first zero byte and never exceeds its field.
std::string cutTo(std::string value, std::size_t limit) {
    const auto zero = value.find('\0');
    if (zero != std::string::npos) {
        value.resize(zero);
    }
    if (value.size() > limit) {
        value.resize(limit);
    }
    return value;
}

} // namespace

int styleMask(const Cell& cell) {
    int mask = 0;
    if (flagOn(cell.bold)) {
        mask |= StyleBold;
    }
    if (flagOn(cell.italic)) {
        mask |= StyleItalic;
    }
    if (flagOn(cell.underline)) {
        mask |= StyleUnderline;
    }
    if (flagOn(cell.strikeOut)) {
        mask |= StyleStrikeOut;
    }
    if (flagOn(cell.leading)) {
        mask |= StyleLeading;
    }
    return mask;
}

void copyCellContent(const Cell& source, Cell& target) {
    target.backColor = source.backColor;
    target.textColor = source.textColor;
    target.fontName = source.fontName;
    target.fontSize = source.fontSize;
    target.bold = source.bold;
    target.italic = source.italic;
    target.underline = source.underline;
    target.strikeOut = source.strikeOut;
    target.leading = source.leading;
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
