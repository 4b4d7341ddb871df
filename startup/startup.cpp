#include "startup/startup.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtGlobal>

namespace quelvara {

bool hasGraphicalSession() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

QString noGraphicalSessionMessage(const QString& program) {
    return QStringLiteral("%1 needs a graphical session: no display was found (without one, try: "
                          "xvfb-run ./run.sh).")
        .arg(program);
}

std::unique_ptr<QTemporaryDir> redirectUserSettings() {
    auto folder = std::make_unique<QTemporaryDir>();
    // Should the folder fail, a path that cannot exist still keeps the user's files untouched.
    const QString path =
        folder->isValid() ? folder->path() : QStringLiteral("/nonexistent-quelvara-settings");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
    return folder;
}

bool installToolkitTranslation(QTranslator& translator) {
    if (!translator.load(QStringLiteral("qtbase_es"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return false;
    }
    return QCoreApplication::installTranslator(&translator);
}

} // namespace quelvara
