#include "draw/fontcache.h"

#include "document/cell.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quelvara {

namespace {

constexpr int FaceLength = 31;
constexpr int DefaultPoints = 8;

QFont baseFont(const QString& face, int mask) {
    QFont font(face);
    font.setWeight(mask & StyleBold ? QFont::Bold : QFont::Normal);
    font.setItalic(mask & StyleItalic);
    font.setUnderline(mask & StyleUnderline);
    font.setStrikeOut(mask & StyleStrikeOut);
    // Hinting is chosen here: the toolkit turns it off while the screen is scaled, and the
    // bitmap must not depend on the screen.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    // Advances are taken glyph by glyph, as the platform's own text output does.
    font.setKerning(false);
    return font;
}

int cellHeightAt(QFont font, int pixelSize) {
    font.setPixelSize(pixelSize);
    const QFontMetrics fm(font);
    return fm.ascent() + fm.descent();
}

// The pixel size whose ascent + descent comes closest to `height` (smaller on a tie).
int pixelSizeForCellHeight(const QFont& font, int height) {
    const int atHeight = std::max(1, cellHeightAt(font, height));
    const int guess =
        std::max(1, static_cast<int>(std::lround(double(height) * height / atHeight)));
    int best = guess;
    int bestError = std::abs(cellHeightAt(font, guess) - height);
    for (int size = std::max(1, guess - 2); size <= guess + 2; ++size) {
        const int error = std::abs(cellHeightAt(font, size) - height);
        if (error < bestError || (error == bestError && size < best)) {
            best = size;
            bestError = error;
        }
    }
    return best;
}

std::unique_ptr<FontCache>& sharedInstance() {
    static std::unique_ptr<FontCache> instance;
    return instance;
}

// Fonts must go before the application's font machinery does.
void releaseShared() {
    sharedInstance().reset();
}

} // namespace

FontCache::FontCache(int dpiY) : dpiY(dpiY) {}

const SurfaceFont* FontCache::requestFont(const QString& face, int points, int mask) {
    const QString cutFace = face.left(FaceLength);
    const QString key =
        cutFace + QChar(0) + QString::number(points) + QChar(0) + QString::number(mask);
    auto& slot = fonts[key];
    if (slot)
        return slot.get();

    const int size = points == 0 ? DefaultPoints : points;
    const int height = std::max(1, static_cast<int>(std::lround(double(dpiY) * size / 72.0)));
    QFont font = baseFont(cutFace, mask);
    // "Leading": the size is the whole cell height, leading included.
    font.setPixelSize(mask & StyleLeading ? pixelSizeForCellHeight(font, height) : height);

    slot = std::make_unique<SurfaceFont>();
    slot->font = font;
    slot->pixelHeight = height;
    slot->measurer = std::make_shared<const FontMeasurer>(font);
    const QFontMetrics& fm = slot->measurer->metrics();
    slot->lineHeight = fm.height() + std::max(0, fm.leading());
    return slot.get();
}

FontCache& FontCache::shared() {
    auto& instance = sharedInstance();
    if (!instance) {
        const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
        const int dpi = screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
        instance = std::make_unique<FontCache>(dpi);
        if (QCoreApplication::instance())
            qAddPostRoutine(releaseShared);
    }
    return *instance;
}

} // namespace quelvara
