#pragma once

#include <QImage>
#include <QString>

namespace quelvara {

// Writes a page packed as the viewer unpacks it (packedpage/packedpage.h). Opaque pages keep
// every pixel as the PNG has it; anything translucent is laid on white first, as the viewer
// would show it.
bool savePagePixels(const QImage& page, const QString& path);

} // namespace quelvara
