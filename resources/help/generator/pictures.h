#pragma once

#include <QHash>
#include <QImage>
#include <QString>

namespace quelvara {

// One picture of the editor for the help pages: a name the page sources use and the factory that
// builds the real widget and renders it.
struct PictureEntry {
    const char* name;
    QImage (*render)();
};

// Every picture the editor can show today, rendered.
QHash<QString, QImage> renderPictures();

} // namespace quelvara
