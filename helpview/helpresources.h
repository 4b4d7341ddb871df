#pragma once

#include <QIcon>
#include <QString>

namespace quelvara {

// The embedded images exist in two sets: drawn for screens of device pixel ratio 1 and, at twice
// the pixels, for ratio 2. A screen of ratio 1.5 or more shows the second set.
int helpImageScale(qreal devicePixelRatio);

// The set for the primary screen, where the window opens.
int screenHelpImageScale();

// Path of an embedded image by its number and set (":/helpview/301.png" for "Anterior",
// ":/helpview/301@2x.png" for it at scale 2).
QString helpImagePath(int number, int scale = 1);

// Path of an embedded page, 1 to 10, as its packed pixels (":/helpview/201.rgb.zst" for page 1,
// ":/helpview/201@2x.rgb.zst" for it at scale 2); see unpackEmbeddedPage.
QString helpPagePath(int page, int scale = 1);

// An embedded image of the set of `scale`, with that device pixel ratio; null when missing.
QImage loadHelpImage(int number, int scale);

// A menu image as an icon holding only the set of `scale`, so the menu never rescales another.
QIcon menuImageIcon(int number, int scale = screenHelpImageScale());

} // namespace quelvara
