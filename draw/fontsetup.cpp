#include "draw/fontsetup.h"

#include <QFont>
#include <QFontDatabase>
#include <QString>

namespace quelvara {

namespace {

struct Substitution {
    const char* face;       // as work files and dialogs name it
    QStringList candidates; // the first one installed wins
};

// DejaVu Sans Condensed stands in for the dialog faces: its advances at 13 px are within a few
// per cent of theirs, so fixed layouts fit, and its bold is a real bold.
const std::vector<Substitution>& substitutions() {
    static const QStringList sans{"Liberation Sans", "DejaVu Sans"};
    static const QStringList dialog = QStringList{"DejaVu Sans Condensed"} + sans;
    static const std::vector<Substitution> table{
        {"Times New Roman", {"Liberation Serif", "DejaVu Serif", "Liberation Sans"}},
        {"Arial", sans},
        {"Courier New", {"Liberation Mono", "DejaVu Sans Mono"}},
        {"MS Sans Serif", dialog},
        {"Tahoma", dialog},
    };
    return table;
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

    // The toolkit tries the candidates in order when a font is resolved, so start-up need not
    // enumerate the installed families.
    for (const Substitution& entry : substitutions())
        QFont::insertSubstitutions(QLatin1String(entry.face), entry.candidates);
}

QStringList substitutedWindowsFaces() {
    const QStringList families = QFontDatabase::families();
    QStringList faces;
    for (const Substitution& entry : substitutions()) {
        if (!firstInstalled(entry.candidates, families).isEmpty())
            faces << QLatin1String(entry.face);
    }
    return faces;
}

} // namespace quelvara
