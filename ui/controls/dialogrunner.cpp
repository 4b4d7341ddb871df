#include "ui/controls/dialogrunner.h"

#include <QDialog>
#include <QEventLoop>

namespace quelvara {

int runDialog(QDialog& dialog) {
    QEventLoop loop;
    bool finished = false;
    int result = QDialog::Rejected;
    auto connection = QObject::connect(&dialog, &QDialog::finished, &loop, [&](int code) {
        finished = true;
        result = code;
        loop.quit();
    });
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    // QCoreApplication::exit() ends every running event loop, this one included.
    loop.exec();
    QObject::disconnect(connection);
    if (!finished) {
        dialog.hide();
        return QDialog::Rejected;
    }
    return result;
}

} // namespace quelvara
