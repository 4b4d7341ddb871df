/*
 * Links a dialog's direct children that accept Tab into one chain, after sorting them by whether
 * they close the dialog and then by position.
 */
#include "ui/controls/readingorder.h"

#include <QWidget>
#include <algorithm>
#include <tuple>

namespace quelvara {

void tabInReadingOrder(QWidget& dialog, std::span<const int> closingButtons) {
    QList<QWidget*> controls;
    for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->focusPolicy() & Qt::TabFocus)
            controls << child;
    }
    // The flag compares first, then y, then x, so a closing button at y 5 still follows a box at y
    // 20. An object name that is no number never counts as closing.
    const auto place = [closingButtons](const QWidget* control) {
        bool isId = false;
        const int id = control->objectName().toInt(&isId);
        const bool closes = isId && std::ranges::find(closingButtons, id) != closingButtons.end();
        return std::tuple(closes, control->y(), control->x());
    };
    std::ranges::stable_sort(
        controls, [&place](const QWidget* a, const QWidget* b) { return place(a) < place(b); });
    for (qsizetype i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1], controls[i]);
}

} // namespace quelvara
