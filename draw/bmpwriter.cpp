/*
 * Encodes an image as a bitmap file in memory, then writes it atomically. The encoder brings the
 * pixels to one 32-bit layout, sizes the buffer from the padded row length, fills in the headers
 * and copies the rows from last to first.
 */
#include "draw/bmpwriter.h"

#include "files/atomicfile.h"

#include <QFile>

namespace quelvara {

namespace {

constexpr std::uint32_t HeadersSize = 14 + 40;
constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::uint16_t BitsPerPixel = 24;

void put16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void put32(std::uint8_t* at, std::uint32_t value) {
    put16(at, static_cast<std::uint16_t>(value));
    put16(at + 2, static_cast<std::uint16_t>(value >> 16));
}

void putHeaders(std::uint8_t* out, std::uint32_t width, std::uint32_t height,
                std::uint32_t fileSize) {
    out[0] = 'B';
    out[1] = 'M';
    put32(out + 2, fileSize);
    put32(out + 10, HeadersSize);
    put32(out + 14, InfoHeaderSize);
    put32(out + 18, width);
    put32(out + 22, height); // positive: bottom row first
    put16(out + 26, 1);
    put16(out + 28, BitsPerPixel);
    // Compression, image size, resolutions and colour counts stay 0.
}

} // namespace

std::vector<std::uint8_t> encodeBmp24(const QImage& image) {
    // The row loop reads each line as QRgb, so other formats are converted first. A null image
    // passes through as 0 by 0 and gives headers only.
    const QImage pixels = image.format() == QImage::Format_RGB32 || image.isNull()
                              ? image
                              : image.convertToFormat(QImage::Format_RGB32);
    const auto width = static_cast<std::size_t>(pixels.width());
    const auto height = static_cast<std::size_t>(pixels.height());
    // Rounds the row up to four bytes: width 5 needs 15 and gets 16, width 4 needs 12 and keeps
    // 12.
    const std::size_t stride = (width * 3 + 3) / 4 * 4;
    const std::size_t fileSize = stride * height + HeadersSize;

    // The zero fill supplies the row padding and the header fields putHeaders leaves out.
    std::vector<std::uint8_t> out(fileSize, 0);
    putHeaders(out.data(), static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
               static_cast<std::uint32_t>(fileSize));
    std::uint8_t* row = out.data() + HeadersSize;
    // Testing before the decrement lets the unsigned y reach row 0 and skips the loop when height
    // is 0.
    for (std::size_t y = height; y-- > 0; row += stride) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(static_cast<int>(y)));
        for (std::size_t x = 0; x < width; ++x) {
            row[3 * x] = static_cast<std::uint8_t>(qBlue(line[x]));
            row[3 * x + 1] = static_cast<std::uint8_t>(qGreen(line[x]));
            row[3 * x + 2] = static_cast<std::uint8_t>(qRed(line[x]));
        }
    }
    return out;
}

FileError writeBmp24(FileSystem& system, const QImage& image, const QString& fileName) {
    const std::vector<std::uint8_t> bytes = encodeBmp24(image);
    // An exported bitmap someone made read-only stays as it is.
    return writeFileAtomically(system, QFile::encodeName(fileName).toStdString(), bytes,
                               ReadOnlyTarget::Refuse);
}

} // namespace quelvara
