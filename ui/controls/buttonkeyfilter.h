#pragma once

#include <QObject>

class QPushButton;

namespace quelvara {

// Enter or Return on a focused push button presses it, as Space does, also in dialogs whose
// buttons are no default buttons: with autoDefault off a QPushButton ignores Enter. A held key
// presses it once; Enter with Ctrl, Alt or Shift presses nothing.
class ButtonKeyFilter : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Turns the button's autoDefault off, so Enter elsewhere in the dialog presses only a button
    // made the dialog's default, and installs a filter owned by the button.
    static void install(QPushButton* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace quelvara
