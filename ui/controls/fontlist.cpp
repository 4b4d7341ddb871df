/*
 * Gathers, sorts and draws font family names. fontFamilies joins the platform's families, stripped
 * of foundry tags, with the substituted faces, and fillFontList puts them into a combo box in
 * order. The closed field, through paintEvent, and the open list's entries, through the delegate,
 * both end in drawFontItem, which looks up the name by index and gets its font from makeFaceFont.
 */
#include "ui/controls/fontlist.h"

#include "draw/fontsetup.h"
#include "ui/controls/dropdownstyle.h"
#include "ui/controls/fontitemdelegate.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QListView>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <algorithm>

namespace quelvara {

namespace {

constexpr int EntryPoints = 12;
constexpr int VisibleEntries = 30;

int screenDpiY() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
}

} // namespace

FontList::FontList(QWidget* parent) : QComboBox(parent), itemHeight(defaultEntryHeight()) {
    setEditable(false);
    auto* dropDown = new DropDownStyle();
    // setStyle() does not take ownership, so the list becomes the style's parent and deletes it.
    dropDown->setParent(this);
    setStyle(dropDown);
    setMaxVisibleItems(VisibleEntries);
    setItemDelegate(new FontItemDelegate(*this));
    // Entries all have one height: the popup need not ask each of them for its size.
    if (auto* listView = qobject_cast<QListView*>(view()))
        listView->setUniformItemSizes(true);
}

int FontList::defaultEntryHeight() const {
    return fontMetrics().height();
}

void FontList::setEntryHeight(int pixels) {
    itemHeight = pixels;
    updateGeometry();
    update();
}

void FontList::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // With text and icon cleared the style draws an empty field; drawFontItem then adds the name
    // in its own face.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    drawFontItem(*this, painter, {currentIndex(), field, hasFocus(), true});
}

QStringList plainFamilies(const QStringList& reported) {
    QStringList families;
    for (const QString& family : reported) {
        // A family that several foundries make is reported once per foundry, "Name [Foundry]".
        const qsizetype tag =
            family.endsWith(QLatin1Char(']')) ? family.lastIndexOf(QLatin1String(" [")) : -1;
        // In "Nimbus Sans [URW ]" the tag starts at 11, so the first 11 characters stay. A name
        // without a tag, or with nothing before it, is kept whole.
        const QString plain = tag > 0 ? family.left(tag) : family;
        // Names differing only in case count as one family, and the first spelling reported is
        // kept.
        if (!families.contains(plain, Qt::CaseInsensitive))
            families << plain;
    }
    return families;
}

QStringList fontFamilies() {
    QStringList families = plainFamilies(QFontDatabase::families());
    for (const QString& face : substitutedWindowsFaces()) {
        if (!families.contains(face, Qt::CaseInsensitive))
            families << face;
    }
    return families;
}

void fillFontList(QComboBox& list, QStringList families) {
    // Stable, so names that are equal apart from case keep their incoming order.
    std::stable_sort(families.begin(), families.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    list.clear();
    list.addItems(families);
}

void fillFontList(QComboBox& list) {
    fillFontList(list, fontFamilies());
}

void drawFontItem(const QComboBox& list, QPainter& painter, const FontItemRequest& item) {
    if (item.index < 0)
        return;
    const QPalette& palette = list.palette();
    // For the closed field `selected` means keyboard focus: it gets the dotted rectangle but not
    // the highlight colours.
    const bool highlighted = item.selected && !item.selectionField;
    const QColor background = palette.color(highlighted ? QPalette::Highlight : QPalette::Base);
    const QColor text = palette.color(highlighted ? QPalette::HighlightedText : QPalette::Text);

    painter.save();
    painter.fillRect(item.rect, background);
    const QString name = list.itemText(item.index);
    // An empty name has no face and leaves the painter's font as it was.
    if (const std::optional<QFont> face = makeFaceFont(name, EntryPoints, 0, false, false))
        painter.setFont(*face);
    painter.setPen(text);
    painter.drawText(item.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
    if (item.selected) {
        painter.setPen(QPen(text, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel outline covers one pixel more than its rectangle each way, so a 100 x 16
        // entry is outlined as 99 x 15 to stay inside.
        painter.drawRect(item.rect.adjusted(0, 0, -1, -1));
    }
    painter.restore();
}

std::optional<QFont> makeFaceFont(const QString& face, int points, int weight, bool italic,
                                  bool underline) {
    if (face.isEmpty())
        return std::nullopt;
    QFont font(face);
    // Truncated like the platform's own point-to-pixel request: 12 points are 16 px at 96 dpi.
    font.setPixelSize(std::max(1, points * screenDpiY() / 72));
    // QFont takes weights from 1 to 1000, so larger ones are clamped; 0 and below mean normal.
    font.setWeight(weight > 0 ? QFont::Weight(std::clamp(weight, 1, 1000)) : QFont::Normal);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

} // namespace quelvara
