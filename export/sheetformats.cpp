#include "export/sheetformats.h"

#include "document/cell.h"
#include "document/timetable.h"
#include "export/utf8text.h"

#include <algorithm>
#include <xlsxwriter.h>

namespace quelvara {

namespace {

// The editor draws at most these; a damaged file may hold anything.
constexpr int MaxPoints = 200;
constexpr int MaxThickness = 10;

std::int64_t sheetColor(ColorRef color) {
    return (redOf(color) << 16) | (greenOf(color) << 8) | blueOf(color);
}

// The table's pen, as a sheet's borders come: 1 pixel thin, 2 medium, 3 and more thick.
int borderOf(const Timetable& table) {
    const int thickness = std::clamp<int>(table.lineThickness, 1, MaxThickness);
    return thickness == 1 ? LXW_BORDER_THIN : thickness == 2 ? LXW_BORDER_MEDIUM : LXW_BORDER_THICK;
}

int alignmentOf(const Cell& cell) {
    switch (cell.alignment) {
    case AlignLeft:
        return LXW_ALIGN_LEFT;
    case AlignRight:
        return LXW_ALIGN_RIGHT;
    case AlignCenter:
        return LXW_ALIGN_CENTER;
    case AlignJustified:
        return LXW_ALIGN_JUSTIFY;
    default:
        return 0;
    }
}

// libxlsxwriter takes 0 for "no colour" and has its own value for black.
lxw_color_t lxwColor(std::int64_t rgb) {
    return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : lxw_color_t(rgb);
}

// A damaged work file may hold control characters in a font name, where the workbook's XML
// cannot carry them (a text it can), and no reader would open the workbook.
std::string fontName(const std::string& stored) {
    std::string name = utf8Of(stored);
    std::erase_if(name, [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    return name;
}

} // namespace

// As the renderer paints it: "default" fills with the line colour, "none" leaves the paper, and
// any other value keeps its low 24 bits.
SheetLook SheetFormats::lookOf(const Cell& cell, const Timetable& table) {
    const ColorRef back = cell.format.backColor;
    const int points = cell.format.fontSize;
    return SheetLook{
        back == NoColor ? -1 : sheetColor(back == DefaultColor ? table.lineColor : back),
        cell.format.textColor == DefaultColor ? 0 : sheetColor(cell.format.textColor),
        cell.format.fontName,
        points == 0 ? 0 : std::clamp(points, 1, MaxPoints),
        styleMask(cell) & ~StyleLeading,
        alignmentOf(cell),
        sheetColor(table.lineColor),
        borderOf(table),
    };
}

lxw_format* SheetFormats::formatOf(const Cell& cell, const Timetable& table) {
    SheetLook look = lookOf(cell, table);
    const auto found = made.find(look);
    if (found != made.end())
        return found->second;
    lxw_format* format = make(look);
    if (format)
        made.emplace(std::move(look), format);
    return format;
}

lxw_format* SheetFormats::make(const SheetLook& look) const {
    lxw_format* format = workbook_add_format(book);
    if (!format)
        return nullptr;
    if (look.fill >= 0) {
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_bg_color(format, lxwColor(look.fill));
    }
    format_set_font_color(format, lxwColor(look.text));
    if (!look.font.empty())
        format_set_font_name(format, fontName(look.font).c_str());
    if (look.points > 0)
        format_set_font_size(format, look.points);
    if (look.styles & StyleBold)
        format_set_bold(format);
    if (look.styles & StyleItalic)
        format_set_italic(format);
    if (look.styles & StyleUnderline)
        format_set_underline(format, LXW_UNDERLINE_SINGLE);
    if (look.styles & StyleStrikeOut)
        format_set_font_strikeout(format);
    if (look.alignment)
        format_set_align(format, std::uint8_t(look.alignment));
    // The editor starts a cell's text at its top and breaks it into lines that fit.
    format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
    format_set_text_wrap(format);
    format_set_border(format, std::uint8_t(look.border));
    format_set_border_color(format, lxwColor(look.lines));
    return format;
}

} // namespace quelvara
