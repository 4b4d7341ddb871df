#include "ui/messagebox/messagebox.h"

#include "ui/controls/dialogrunner.h"

#include <QMessageBox>
#include <QPushButton>

namespace quelvara {

namespace {

int runMessageBox(QWidget* owner, const QString& text, QMessageBox::StandardButtons buttons,
                  QMessageBox::StandardButton preferred = QMessageBox::NoButton) {
    // Parentless: its place in the stacking is given by runBox, not by its owner.
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(MessageTitle),
                    QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")), buttons);
    if (preferred != QMessageBox::NoButton) {
        box.setDefaultButton(preferred);
        box.setEscapeButton(preferred);
        box.button(preferred)->setFocus();
    }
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
