// The floor for the editor's start-up: a bare Qt Widgets window of the same size with the same
// menu bar, and nothing else.

#include "startup/toolkitarguments.h"
#include "ui/mainmenu.h"

#include <QApplication>
#include <QMainWindow>

int main(int /*argc*/, char** argv) {
    quelvara::ToolkitArguments arguments(argv[0]);
    QApplication app(arguments.argc, arguments.argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Horario"));
    window.setFixedSize(1000, 570);
    quelvara::MainMenu menu;
    menu.buildMainMenu(window, [](int) {});
    window.show();
    return app.exec();
}
