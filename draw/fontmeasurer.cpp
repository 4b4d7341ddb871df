/*
 * Turns UTF-16 text into whole-pixel advances and pen positions for one font. Measuring, fitting
 * and layout all add up the same glyph() advances, which come from a table filled at construction
 * for codes below 256 and from a hash filled on demand for the rest.
 */
#include "draw/fontmeasurer.h"

#include <cmath>

namespace quelvara {

namespace {
constexpr char16_t ControlBox = u'\u25A1';
}

FontMeasurer::FontMeasurer(const QFont& font)
    : qfont(font), fm(font), raw(QRawFont::fromFont(font)) {
    // Needs fm and raw already initialised, since lookUp reads them.
    for (std::size_t c = 0; c < latin.size(); ++c)
        latin[c] = lookUp(static_cast<char16_t>(c));
}

char16_t FontMeasurer::shownAs(char16_t c) {
    return c == u'\r' || c == u'\n' ? ControlBox : c;
}

int FontMeasurer::spaceExtra(int space, int extra, int breaks) {
    if (breaks <= 0)
        return 0;
    // Division truncates toward zero, so the remainder takes the sign of extra and the first
    // spaces absorb it: 10 over 4 breaks gives 3, 3, 2, 2, and -7 over 3 gives -3, -2, -2.
    const int remainder = extra % breaks;
    const int oneMore = remainder < 0 ? -1 : 1;
    return extra / breaks + (space < std::abs(remainder) ? oneMore : 0);
}

FontMeasurer::Glyph FontMeasurer::lookUp(char16_t c) const {
    const QChar shown(shownAs(c));
    Glyph g;
    // Without a raw font the index stays 0 and only the advance is filled in.
    if (!raw.isValid()) {
        g.advance = fm.horizontalAdvance(shown);
        return g;
    }
    int count = 1;
    raw.glyphIndexesForChars(&shown, 1, &g.index, &count);
    QPointF advance;
    raw.advancesForGlyphIndexes(&g.index, &advance, 1);
    g.advance = static_cast<int>(std::lround(advance.x()));
    return g;
}

FontMeasurer::Glyph FontMeasurer::glyph(char16_t c) const {
    if (c < latin.size())
        return latin[c];
    auto it = others.constFind(c);
    if (it == others.cend())
        it = others.insert(c, lookUp(c));
    return *it;
}

int FontMeasurer::textWidth(QStringView text) const {
    int width = 0;
    for (QChar c : text)
        width += glyph(c.unicode()).advance;
    return width;
}

int FontMeasurer::fitCount(QStringView text, int maxWidth) const {
    int width = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        width += glyph(text[i].unicode()).advance;
        // A width equal to maxWidth still fits.
        if (width > maxWidth)
            return static_cast<int>(i);
    }
    return static_cast<int>(text.size());
}

int FontMeasurer::layout(QStringView text, int extra, int breaks, QList<quint32>& glyphs,
                         QList<QPointF>& positions) const {
    glyphs.resize(text.size());
    positions.resize(text.size());
    int x = 0;
    int space = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const Glyph g = glyph(text[i].unicode());
        glyphs[i] = g.index;
        positions[i] = QPointF(x, 0);
        x += g.advance;
        // The extra is added after the space's own position is stored, so it moves only the
        // characters that follow.
        if (text[i] == u' ')
            x += spaceExtra(space++, extra, breaks);
    }
    return x;
}

} // namespace quelvara
