#pragma once

#include <QString>
#include <QStringView>

namespace quelvara {

// Pixel widths of text in one font. Line breaking goes through this so it can be tested with
// fixed advances.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual int textWidth(QStringView text) const = 0;
    // Largest n such that the first n characters are at most maxWidth pixels wide.
    virtual int fitCount(QStringView text, int maxWidth) const;
};

// Both parts are views of the text that was split: no characters are copied.
struct TextSplit {
    QStringView first;
    QStringView second;
};

// Word-wise split: the first part fits maxWidth; the break is the last space at or before the
// fit count (the space starts the second part). No space, or nothing fits: first part empty.
TextSplit splitToWidth(QStringView text, int maxWidth, const TextMeasurer& measurer);

} // namespace quelvara
