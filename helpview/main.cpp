/*
 * Hands runGuiProgram a callback that builds the help window on the stack and runs the event loop,
 * so the window is gone before the callback returns.
 */
#include "helpview/helpwindow.h"
#include "startup/guiprogram.h"

#include <QApplication>

int main(int /*argc*/, char** argv) {
    using namespace quelvara;
    const auto runWindow = [](QApplication& app) {
        HelpWindow window;
        window.show();
        app.exec();
        return 0;
    };
    return runGuiProgram(QStringLiteral("helpview"), QStringLiteral(QUELVARA_DESKTOP_ID), argv[0],
                         runWindow);
}
