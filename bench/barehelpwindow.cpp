// The floor for the help viewer's start-up: a bare Qt Widgets window of the same size with the
// same "Paginas" menu bar and its images, and no pages.

#include "helpview/helpids.h"
#include "helpview/pagesmenu.h"
#include "startup/toolkitarguments.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int /*argc*/, char** argv) {
    using namespace quelvara;
    ToolkitArguments arguments(argv[0]);
    QApplication app(arguments.argc, arguments.argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("AYUDA"));
    PagesMenu menu;
    menu.buildPagesMenu(window, [](int) {});
    menu.followPage(FirstPage);
    window.resize(HelpClientWidth, HelpClientHeight + window.menuBar()->sizeHint().height());
    window.show();
    return app.exec();
}
