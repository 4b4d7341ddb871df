#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

namespace quelvara {

// One block of a help page source; see ../README.md for the markup.
struct PageBlock {
    enum Kind { Title, Heading, Paragraph, Bullet, Step, Note, Picture };
    Kind kind = Paragraph;
    QString text;    // inline markup kept; for a picture, its caption
    QString picture; // picture name
    QSize box;       // the room a picture is fitted into
    bool floatRight = false;
};

struct PageSource {
    std::vector<PageBlock> blocks;
    QStringList errors; // "line 12: ..." for every line the markup does not allow
};

PageSource parsePageSource(const QString& text);

} // namespace quelvara
