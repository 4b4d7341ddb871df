#pragma once

#include "export/tablewriter.h"

#include <QImage>

namespace quelvara {

// The table as the cropped bitmap export draws it, as a 24-bit BMP or as PNG; a PNG at a larger
// scale is painted again at that scale and says so in its resolution, so it prints at the size
// the bitmap would.
class PictureWriter : public TableWriter {
public:
    enum Encoding { Bmp, Png };

    explicit PictureWriter(Encoding encoding) : encoding(encoding) {}
    bool add(EditorCore& core, int scale) override;
    QByteArray finish() override;

private:
    Encoding encoding;
    QImage picture;
};

} // namespace quelvara
