#include "ui/controls/sizelist.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace quelvara {

namespace {

constexpr int SmallestSize = 6;
constexpr int FieldDigits = 2;

} // namespace

SizeList::SizeList(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    lineEdit()->setMaxLength(FieldDigits);
    lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    // The toolkit would pick the entry matching the text on its own terms; ours is takeTypedSize.
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
}

void SizeList::takeTypedSize() {
    bool number = false;
    const int size = lineEdit()->text().toInt(&number);
    const int entry =
        number ? findText(QStringLiteral("%1").arg(size, 2, 10, QLatin1Char('0'))) : -1;
    if (entry < 0) {
        setEditText(currentIndex() >= 0 ? itemText(currentIndex()) : QString());
        return;
    }
    setCurrentIndex(entry);
    setEditText(itemText(entry)); // "6" shows as its entry, "06"
    emit activated(entry);
}

void SizeList::keyPressEvent(QKeyEvent* event) {
    const bool plain = !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier));
    if (extendedKeys && plain && event->key() == Qt::Key_Down) {
        showPopup();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        takeTypedSize();
        event->accept(); // never the dialog's default button
        return;
    }
    QComboBox::keyPressEvent(event);
}

void SizeList::focusOutEvent(QFocusEvent* event) {
    // The list's own popup takes the focus while it is open: no leaving.
    if (event->reason() != Qt::PopupFocusReason)
        takeTypedSize();
    QComboBox::focusOutEvent(event);
}

void fillSizeList(SizeList& list, int maximum) {
    list.setExtendedKeys(true);
    for (int size = SmallestSize; size <= maximum; ++size)
        list.addItem(QStringLiteral("%1").arg(size, 2, 10, QLatin1Char('0')));
}

} // namespace quelvara
