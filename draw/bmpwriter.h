#pragma once

#include "files/fileerror.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <vector>

namespace quelvara {

class FileSystem;

// The uncompressed 24-bit bitmap file: 14-byte file header, 40-byte info header, rows bottom
// first, each padded with zeros to a multiple of four bytes.
std::vector<std::uint8_t> encodeBmp24(const QImage& image);
FileError writeBmp24(FileSystem& system, const QImage& image, const QString& fileName);

} // namespace quelvara
