#include "helpview/helpwindow.h"
#include "startup/guiprogram.h"

#include <QApplication>

int main(int /*argc*/, char** argv) {
    using namespace quelvara;
    return runGuiProgram(QStringLiteral("helpview"), argv[0], [](QApplication& app) {
        QGuiApplication::setDesktopFileName(QStringLiteral(QUELVARA_DESKTOP_ID));
        HelpWindow window;
        window.show();
        app.exec();
        return 0;
    });
}
