#pragma once

#include <QImage>
#include <QString>

namespace quelvara {

// Writes a page as the viewer copies it into its strip: its rows of Format_RGB32 pixels back to
// back, with no header, in one zstd frame that records their size. Opaque pages keep every pixel
// as the PNG has it; anything translucent is laid on white first, as the strip would show it.
bool savePagePixels(const QImage& page, const QString& path);

} // namespace quelvara
