/*
 * Turns work names into sheet names that stay distinct within one SheetNames object. take() cleans
 * the name, then tries numbered copies until the case-folded form is new to the object's set.
 */
#include "export/sheetnames.h"

#include <QList>

namespace quelvara {

namespace {

// The first `count` characters, a surrogate pair counted as one.
QString firstCharacters(const QString& text, int count) {
    qsizetype end = 0;
    for (int taken = 0; end < text.size() && taken < count; ++taken)
        end += text[end].isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
    return text.left(end);
}

QString usable(const QString& workName) {
    QString name = workName;
    for (QChar& c : name)
        if (QStringLiteral("[]:*?/\\").contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('_');
    // Cut before the apostrophe checks, since the cut can leave an apostrophe last.
    name = firstCharacters(name, SheetNames::MaxLength);
    if (name.startsWith(QLatin1Char('\'')))
        name[0] = QLatin1Char('_');
    if (name.endsWith(QLatin1Char('\'')))
        name[name.size() - 1] = QLatin1Char('_');
    return name.isEmpty() ? QStringLiteral("Hoja") : name;
}

} // namespace

QString SheetNames::take(const QString& workName) {
    const QString base = usable(workName);
    QString name = base;
    for (int copy = 2; taken.contains(name.toCaseFolded()); ++copy) {
        const QString suffix = QStringLiteral(" (%1)").arg(copy);
        // The base is cut again so that the suffix fits: a base of 31 characters keeps 27 before "
        // (2)" and 26 before " (10)".
        name = firstCharacters(base, MaxLength - int(suffix.size())) + suffix;
    }
    taken.insert(name.toCaseFolded());
    return name;
}

} // namespace quelvara
