#include "draw/fontsetup.h"
#include "ui/mainwindow.h"
#include "ui/startup.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTranslator>
#include <cstdio>

int main(int argc, char** argv) {
    using namespace quelvara;
    if (!hasGraphicalSession()) {
        std::fprintf(stderr, "%s\n", qPrintable(noGraphicalSessionMessage()));
        return 1;
    }
    QCoreApplication::setApplicationName(QString::fromLatin1(ApplicationName));
    QApplication app(argc, argv);
    const auto settingsFolder = redirectUserSettings();
    QTranslator translator;
    installToolkitTranslation(translator);
    installFontSubstitutions();

    MainWindow window;
    window.show();
    app.exec();
    return 0;
}
