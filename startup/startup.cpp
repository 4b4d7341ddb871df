/*
 * Holds the steps around the application object: wording a display failure, isolating settings and
 * loading the Spanish catalogue. The failure message is chosen from environment variables alone,
 * without contacting a display.
 */
#include "startup/startup.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtGlobal>

namespace quelvara {

QString platformFailureMessage(const QString& program) {
    const QString display = qEnvironmentVariable("DISPLAY");
    QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty() && wayland.isEmpty())
        return noGraphicalSessionMessage(program);
    if (wayland.isEmpty())
        wayland = QStringLiteral("wayland-0"); // the socket a Wayland client tries unnamed
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    // "wayland;xcb" does not count as Wayland alone, so with DISPLAY=:0 the message names :0. With
    // plain "wayland" and no WAYLAND_DISPLAY it names wayland-0.
    const bool waylandOnly =
        platform.startsWith(QLatin1String("wayland")) && !platform.contains(QLatin1String("xcb"));
    // With both named, X11 is what the platform tries last.
    return unreachableDisplayMessage(program, waylandOnly || display.isEmpty() ? wayland : display);
}

QString noGraphicalSessionMessage(const QString& program) {
    return QStringLiteral("%1 necesita una sesión gráfica y no hay ninguna pantalla.").arg(program);
}

QString unreachableDisplayMessage(const QString& program, const QString& display) {
    return QStringLiteral("%1 no puede abrir la pantalla %2: no responde.").arg(program, display);
}

std::unique_ptr<QTemporaryDir> redirectUserSettings() {
    auto folder = std::make_unique<QTemporaryDir>();
    // Should the folder fail, a path that cannot exist still keeps the user's files untouched.
    const QString path =
        folder->isValid() ? folder->path() : QStringLiteral("/nonexistent-quelvara-settings");
    // The path is set per format, so both need it. QSettings objects that already exist keep their
    // old path, so this must run before any is created.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
    return folder;
}

bool installToolkitTranslation(QTranslator& translator) {
    if (!translator.load(QStringLiteral("qtbase_es"), QStringLiteral(":/translations"))) {
        return false;
    }
    // The application keeps a pointer to the translator, not a copy, so the caller must keep it
    // alive while its texts are needed.
    return QCoreApplication::installTranslator(&translator);
}

} // namespace quelvara
