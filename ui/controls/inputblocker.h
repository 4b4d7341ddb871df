#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace quelvara {

// While it lives, no input reaches `window` or its widgets: presses, keys, wheel and touch
// are dropped before any event filter of the program sees them. A disabled widget still
// shows its presses to event filters; this closes that door too.
class InputBlocker : public QObject {
public:
    explicit InputBlocker(QWidget* window);
    ~InputBlocker() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window;
};

} // namespace quelvara
