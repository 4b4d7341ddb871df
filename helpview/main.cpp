#include "helpview/helpwindow.h"
#include "startup/startup.h"
#include "startup/toolkitarguments.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTranslator>
#include <cstdio>

int main(int /*argc*/, char** argv) {
    using namespace quelvara;
    const QString program = QStringLiteral("helpview");
    if (!hasGraphicalSession()) {
        std::fprintf(stderr, "%s\n", qPrintable(noGraphicalSessionMessage(program)));
        return 1;
    }
    QCoreApplication::setApplicationName(program);
    ToolkitArguments arguments(argv[0]);
    QApplication app(arguments.argc, arguments.argv);
    const auto settingsFolder = redirectUserSettings();
    QTranslator translator;
    installToolkitTranslation(translator);

    HelpWindow window;
    window.show();
    app.exec();
    return 0;
}
