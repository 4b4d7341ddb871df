#pragma once

#include "files/fileerror.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <memory>

namespace quelvara {

class TableRenderer;
class Timetable;

// A PDF in memory, one A4 landscape page per table, each fitted and centred.
class PdfBook {
public:
    PdfBook();
    // The table as the cropped export draws it, drawn once on the cleared table bitmap.
    FileError addPage(TableRenderer& renderer, const Timetable& table);
    // Ends the document; the bytes of the whole file.
    const QByteArray& finish();

private:
    QByteArray bytes;
    QBuffer buffer{&bytes};
    std::unique_ptr<QPdfWriter> writer;
    QPainter painter;
    int pages = 0;
};

} // namespace quelvara
