#pragma once

#include <QAbstractItemDelegate>

class QComboBox;

namespace quelvara {

class FontList;

// Draws the open font list's entries with drawFontItem, all of the list's entry height.
class FontItemDelegate : public QAbstractItemDelegate {
    Q_OBJECT

public:
    explicit FontItemDelegate(FontList& list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    FontList& list;
};

} // namespace quelvara
