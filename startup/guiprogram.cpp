#include "startup/guiprogram.h"

#include "startup/startup.h"
#include "startup/toolkitarguments.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTranslator>
#include <cstdio>

namespace quelvara {

int runGuiProgram(const QString& name, const QString& desktopId, char* programName,
                  const std::function<int(QApplication&)>& runWindow) {
    if (const QString problem = graphicalSessionProblem(name); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", problem.toLocal8Bit().constData());
        return 1;
    }
    QCoreApplication::setApplicationName(name);
    ToolkitArguments arguments(programName);
    QApplication app(arguments.argc, arguments.argv);
    QGuiApplication::setDesktopFileName(desktopId);
    const auto settingsFolder = redirectUserSettings();
    QTranslator translator;
    installToolkitTranslation(translator);
    return runWindow(app);
}

} // namespace quelvara
