#include "ui/programfolder.h"

#include <QDebug>
#include <QDir>
#include <QStandardPaths>

namespace quelvara {

QString programFolder() {
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (path.isEmpty()) {
        return {}; // no home folder at all: files go to the working folder
    }
    if (!QDir().mkpath(path)) {
        qWarning().noquote() << QStringLiteral("No se pudo crear la carpeta %1").arg(path);
    }
    return path + QLatin1Char('/');
}

} // namespace quelvara
