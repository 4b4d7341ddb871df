#include "draw/fontsetup.h"
#include "startup/guiprogram.h"
#include "startup/startup.h"
#include "ui/mainwindow.h"

#include <QApplication>

int main(int /*argc*/, char** argv) {
    using namespace quelvara;
    return runGuiProgram(QString::fromLatin1(ApplicationName), argv[0], [](QApplication& app) {
        QGuiApplication::setDesktopFileName(QStringLiteral(QUELVARA_DESKTOP_ID));
        installFontSubstitutions();
        MainWindow window;
        window.show();
        app.exec();
        return 0;
    });
}
