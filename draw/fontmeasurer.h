#pragma once

#include "draw/textmeasurer.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <array>

namespace quelvara {

// Measures and places text glyph by glyph with whole-pixel advances and no kerning, so the
// width it reports is exactly the width the surface draws (alignment depends on it), and a
// prefix costs one table look-up per character.
class FontMeasurer final : public TextMeasurer {
public:
    explicit FontMeasurer(const QFont& font);

    int textWidth(QStringView text) const override;
    int fitCount(QStringView text, int maxWidth) const override;

    // Pen positions of each character as drawn, with `extra` pixels spread over the spaces
    // (first extra % breaks spaces one more); returns the total width.
    int layout(QStringView text, int extra, int breaks, QList<quint32>& glyphs,
               QList<QPointF>& positions) const;

    // Characters that are drawn as something else; CR and LF show as a box, never a break.
    static char16_t shownAs(char16_t c);
    // Extra pixels of the space with 0-based index `space` under justification.
    static int spaceExtra(int space, int extra, int breaks);

    bool hasRawFont() const { return raw.isValid(); }
    const QRawFont& rawFont() const { return raw; }
    const QFont& font() const { return qfont; }
    const QFontMetrics& metrics() const { return fm; }
    int ascent() const { return fm.ascent(); }
    int height() const { return fm.ascent() + fm.descent(); }

private:
    struct Glyph {
        quint32 index = 0;
        int advance = 0;
    };
    Glyph glyph(char16_t c) const;
    Glyph lookUp(char16_t c) const;

    QFont qfont;
    QFontMetrics fm;
    QRawFont raw;
    std::array<Glyph, 256> latin{};
    mutable QHash<char16_t, Glyph> others;
};

} // namespace quelvara
