#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <memory>

namespace quelvara {

// A PDF in memory, one A4 landscape page per table, each fitted and centred.
class PdfBook {
public:
    PdfBook();
    void addPage(const QImage& table);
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
