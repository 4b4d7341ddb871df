#include "draw/textmeasurer.h"

namespace quelvara {

int TextMeasurer::fitCount(QStringView text, int maxWidth) const {
    // Prefix widths grow with the prefix, so the largest fitting prefix can be bisected.
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
        // Rounds up so that low = mid makes progress: low 0 and high 1 test 1.
        const qsizetype mid = low + (high - low + 1) / 2;
        if (textWidth(text.first(mid)) <= maxWidth)
            low = mid;
        else
            high = mid - 1;
    }
    return static_cast<int>(low);
}

TextSplit splitToWidth(QStringView text, int maxWidth, const TextMeasurer& measurer) {
    const qsizetype n = measurer.fitCount(text, maxWidth);
    if (n >= text.size())
        return {text, {}};
    for (qsizetype p = n; p >= 1; --p) {
        if (text[p] == u' ')
            return {text.first(p), text.sliced(p)};
    }
    return {{}, text};
}

} // namespace quelvara
