#pragma once

#include <QObject>

namespace quelvara {

// Lets a text box take typed digits only. Shortcuts go through, so pasted text (which may
// hold anything) still arrives; a validator would refuse that too.
class DigitKeyFilter : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Installs a filter owned by `box`.
    static void install(QObject* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace quelvara
