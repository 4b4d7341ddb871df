#include "ui/controls/sizelist.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace quelvara {

namespace {

constexpr int SmallestSize = 6;

} // namespace

SizeList::SizeList(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    // Leaving the field would otherwise pick the entry matching the typed text.
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
}

void SizeList::keyPressEvent(QKeyEvent* event) {
    const bool plain = !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier));
    if (extendedKeys && plain && event->key() == Qt::Key_Down) {
        showPopup();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept(); // nothing: neither a choice nor the dialog's default button
        return;
    }
    QComboBox::keyPressEvent(event);
}

void fillSizeList(SizeList& list, int maximum) {
    list.setExtendedKeys(true);
    for (int size = SmallestSize; size <= maximum; ++size)
        list.addItem(QStringLiteral("%1").arg(size, 2, 10, QLatin1Char('0')));
}

} // namespace quelvara
