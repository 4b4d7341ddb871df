/*
 * Draws an unchecked checkable menu item as if it could not be checked, so no empty box or circle
 * appears; everything else goes to the base style unchanged.
 */
#include "ui/menucheckstyle.h"

#include <QStyleOptionMenuItem>

namespace quelvara {

void MenuCheckStyle::drawControl(ControlElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuItem || item == nullptr ||
        item->checkType == QStyleOptionMenuItem::NotCheckable || item->checked) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The menu still reserves the mark's column, so the texts stay aligned.
    QStyleOptionMenuItem unmarked(*item);
    // Changed on a copy, because the option belongs to the caller.
    unmarked.checkType = QStyleOptionMenuItem::NotCheckable;
    QProxyStyle::drawControl(element, &unmarked, painter, widget);
}

} // namespace quelvara
