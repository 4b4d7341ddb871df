/*
 * The callback given to runGuiProgram installs the font substitutions before the window exists,
 * then runs the event loop and returns 0 whatever exec gave.
 */
#include "draw/fontsetup.h"
#include "startup/guiprogram.h"
#include "startup/startup.h"
#include "ui/mainwindow.h"

#include <QApplication>

int main(int /*argc*/, char** argv) {
    using namespace quelvara;
    const auto runWindow = [](QApplication& app) {
        installFontSubstitutions();
        MainWindow window;
        window.show();
        app.exec();
        return 0;
    };
    return runGuiProgram(QString::fromLatin1(ApplicationName), QStringLiteral(QUELVARA_DESKTOP_ID),
                         argv[0], runWindow);
}
