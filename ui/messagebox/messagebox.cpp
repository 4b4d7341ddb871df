#include "ui/messagebox/messagebox.h"

#include "ui/controls/dialogrunner.h"

#include <QMessageBox>

namespace quelvara {

namespace {

int runMessageBox(QWidget* owner, const QString& text, QMessageBox::StandardButtons buttons,
                  QMessageBox::StandardButton preferred = QMessageBox::NoButton) {
    // Parentless: its place in the stacking is given by runBox, not by its owner.
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(MessageTitle),
                    QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")), buttons);
    // The default button takes the focus as the box opens; Escape answers "No" by its role.
    if (preferred != QMessageBox::NoButton)
        box.setDefaultButton(preferred);
    return runBox(box, owner);
}

} // namespace

void showMessage(QWidget* owner, const QString& text) {
    runMessageBox(owner, text, QMessageBox::Ok);
}

bool askYesNo(QWidget* owner, const QString& text) {
    return runMessageBox(owner, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool askBeforeDestroying(QWidget* owner, const QString& text) {
    return runMessageBox(owner, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

} // namespace quelvara
