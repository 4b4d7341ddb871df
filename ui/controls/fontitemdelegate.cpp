/*
 * Turns the view's paint and size requests into drawFontItem calls and the list's current entry
 * height.
 */
#include "ui/controls/fontitemdelegate.h"

#include "ui/controls/fontlist.h"

#include <QPainter>

namespace quelvara {

// The list is also the parent, so the delegate is deleted along with it.
FontItemDelegate::FontItemDelegate(FontList& list) : QAbstractItemDelegate(&list), list(list) {}

void FontItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    // An invalid index becomes -1, for which drawFontItem paints nothing.
    const FontItemRequest item{index.isValid() ? index.row() : -1, option.rect,
                               option.state.testFlag(QStyle::State_Selected), false};
    drawFontItem(list, *painter, item);
}

QSize FontItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), list.entryHeight()};
}

} // namespace quelvara
