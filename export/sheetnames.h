#pragma once

#include <QSet>
#include <QString>

namespace quelvara {

// Gives each table of a workbook a sheet name spreadsheets accept: at most 31 characters,
// none of [ ] : * ? / \, no apostrophe first or last, and none twice in any case. A work name
// that is one already is kept; otherwise the characters that are not are made "_", and a
// repeated name gets " (2)", " (3)"... An empty name is "Hoja".
class SheetNames {
public:
    static constexpr int MaxLength = 31;

    QString take(const QString& workName);

private:
    QSet<QString> taken; // case-folded
};

} // namespace quelvara
