#include "export/pdfbook.h"

#include "draw/croppedexport.h"

#include <QPageSize>

namespace quelvara {

PdfBook::PdfBook() {
    buffer.open(QIODevice::WriteOnly);
    writer = std::make_unique<QPdfWriter>(&buffer);
    writer->setPageSize(QPageSize(QPageSize::A4));
    writer->setPageOrientation(QPageLayout::Landscape);
    writer->setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    writer->setResolution(300);
    writer->setTitle(QStringLiteral("Horario"));
    writer->setCreator(QStringLiteral("Quelvara"));
}

// The table as large as the page allows, its proportions kept.
FileError PdfBook::addPage(TableRenderer& renderer, const Timetable& timetable) {
    QImage table;
    const FileError rendered = renderCroppedTable(renderer, timetable, table);
    if (!rendered.ok())
        return rendered;
    if (pages == 0)
        painter.begin(writer.get());
    else
        writer->newPage();
    ++pages;
    const QRect page = painter.viewport();
    QRect target(QPoint(), table.size().scaled(page.size(), Qt::KeepAspectRatio));
    target.moveCenter(page.center());
    painter.drawImage(target, table);
    return {};
}

const QByteArray& PdfBook::finish() {
    if (painter.isActive())
        painter.end();
    return bytes;
}

} // namespace quelvara
