/*
 * Blocks in a modal box until it is closed, converting line endings in a copy so the caller's text
 * stays unchanged.
 */
#include "helpview/helpmessage.h"

#include <QMessageBox>

namespace quelvara {

void showHelpMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(HelpMessageTitle),
                    QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")),
                    QMessageBox::Ok, parent);
    box.exec();
}

} // namespace quelvara
