#include "ui/messagebox/messagebox.h"

#include "ui/controls/dialogrunner.h"

#include <QMessageBox>

namespace quelvara {

namespace {

int runBox(QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(MessageTitle),
                    QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")), buttons,
                    parent);
    return runDialog(box);
}

} // namespace

void showMessage(QWidget* parent, const QString& text) {
    runBox(parent, text, QMessageBox::Ok);
}

bool askYesNo(QWidget* parent, const QString& text) {
    return runBox(parent, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

} // namespace quelvara
