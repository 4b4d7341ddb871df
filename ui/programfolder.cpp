/*
 * Finds the per-user data folder, creates it if needed and returns its path with a closing slash.
 */
#include "ui/programfolder.h"

#include <QDebug>
#include <QDir>
#include <QStandardPaths>

namespace quelvara {

QString programFolder() {
    // Without either the toolkit makes one under the root folder.
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    // With HOME unset, an XDG_DATA_HOME of "/data" passes, while "data" or nothing gives the empty
    // result.
    if (qEnvironmentVariable("HOME").isEmpty() && !QDir::isAbsolutePath(dataHome)) {
        return {};
    }
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (path.isEmpty()) {
        return {};
    }
    if (!QDir().mkpath(path)) {
        qWarning().noquote() << QStringLiteral("No se pudo crear la carpeta %1").arg(path);
    }
    return path + QLatin1Char('/');
}

} // namespace quelvara
