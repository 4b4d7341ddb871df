#include "startup/startup.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtGlobal>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include <xcb/xcb.h>
#endif

namespace quelvara {

namespace {

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
bool displayAnswers() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}
#endif

} // namespace

QString graphicalSessionProblem(const QString& program) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith(QLatin1String("xcb"))) {
        return {};
    }
    if (platform.isEmpty() && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        return {};
    }
    const QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty()) {
        return noGraphicalSessionMessage(program);
    }
    if (!displayAnswers()) {
        return unreachableDisplayMessage(program, display);
    }
#else
    Q_UNUSED(program);
#endif
    return {};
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
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
    return folder;
}

bool installToolkitTranslation(QTranslator& translator) {
    if (!translator.load(QStringLiteral("qtbase_es"), QStringLiteral(":/translations"))) {
        return false;
    }
    return QCoreApplication::installTranslator(&translator);
}

} // namespace quelvara
