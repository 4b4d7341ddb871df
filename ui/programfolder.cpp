#include "ui/programfolder.h"

#include <QDir>
#include <QStandardPaths>

namespace quelvara {

QString programFolder() {
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (path.isEmpty()) {
        return {}; // no home folder at all: files go to the working folder
    }
    QDir().mkpath(path);
    return path + QLatin1Char('/');
}

} // namespace quelvara
