#include "draw/fontsetup.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace quelvara {

namespace {

const QString WineFontFolder = QStringLiteral("/usr/share/wine/fonts/");

struct Substitution {
    const char* windowsFace;
    QStringList candidates; // the first one installed wins
};

void registerWineTahoma() {
    for (const char* file : {"tahoma.ttf", "tahomabd.ttf"}) {
        const QString path = WineFontFolder + QLatin1String(file);
        if (QFile::exists(path))
            QFontDatabase::addApplicationFont(path);
    }
}

QString firstInstalled(const QStringList& candidates, const QStringList& families) {
    for (const QString& name : candidates) {
        if (families.contains(name, Qt::CaseInsensitive))
            return name;
    }
    return QString();
}

} // namespace

void installFontSubstitutions() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;

    registerWineTahoma();
    const QStringList sans{"Liberation Sans", "DejaVu Sans"};
    const Substitution table[] = {
        {"Times New Roman", {"Liberation Serif", "DejaVu Serif", "Liberation Sans"}},
        {"Arial", sans},
        {"Courier New", {"Liberation Mono", "DejaVu Sans Mono"}},
        {"MS Sans Serif", QStringList{"Tahoma"} + sans},
        {"Tahoma", QStringList{"Tahoma"} + sans},
    };
    const QStringList families = QFontDatabase::families();
    for (const Substitution& entry : table) {
        const QString face = QLatin1String(entry.windowsFace);
        const QString substitute = firstInstalled(entry.candidates, families);
        if (!substitute.isEmpty() && substitute.compare(face, Qt::CaseInsensitive) != 0)
            QFont::insertSubstitution(face, substitute);
    }
}

} // namespace quelvara
