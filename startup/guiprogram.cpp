/*
 * Brings up the toolkit, settings and translation in order, then hands control to the caller's
 * window function.
 */
#include "startup/guiprogram.h"

#include "startup/platformfailurecatcher.h"
#include "startup/startup.h"
#include "startup/toolkitarguments.h"

#include <QApplication>
#include <QTranslator>
#include <optional>

namespace quelvara {

int runGuiProgram(const QString& name, const QString& desktopId, char* programName,
                  const std::function<int(QApplication&)>& runWindow) {
    QCoreApplication::setApplicationName(name);
    // QApplication keeps references to these arguments, so they are declared first and outlive it.
    ToolkitArguments arguments(programName);
    auto catcher = std::make_optional<PlatformFailureCatcher>(name);
    QApplication app(arguments.argc, arguments.argv);
    // Restores the earlier message handler and replays held warnings; later fatal messages are no
    // longer taken for a display failure.
    catcher.reset();
    QGuiApplication::setDesktopFileName(desktopId);
    redirectUserSettings();
    removeSettingsLeftovers();
    QTranslator translator;
    installToolkitTranslation(translator);
    return runWindow(app);
}

} // namespace quelvara
