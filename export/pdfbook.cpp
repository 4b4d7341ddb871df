/*
 * Builds a PDF in memory: each table is drawn, then painted on its own page, and finish closes the
 * document and returns its bytes.
 */
#include "export/pdfbook.h"

#include "draw/tablepage.h"
#include "editor/editorcore.h"

#include <QPageSize>

namespace quelvara {

PdfBook::PdfBook(const QString& title) {
    buffer.open(QIODevice::WriteOnly);
    writer = std::make_unique<QPdfWriter>(&buffer);
    writer->setPageLayout(tablePageLayout(QPageSize(QPageSize::A4)));
    writer->setResolution(300);
    writer->setTitle(title);
    writer->setCreator(QStringLiteral("Quelvara " QUELVARA_VERSION));
}

FileError PdfBook::addPage(TableRenderer& renderer, const Timetable& timetable) {
    QRect crop;
    const FileError drawn = drawTableForPage(renderer, timetable, crop);
    if (!drawn.ok())
        return drawn;
    // Beginning the painter opens the first page, so newPage is only for later ones.
    if (pages == 0)
        painter.begin(writer.get());
    else
        writer->newPage();
    ++pages;
    paintTablePage(painter, renderer, crop);
    return {};
}

bool PdfBook::add(EditorCore& core, int) {
    return addPage(core.tableRenderer(), core.timetable()).ok();
}

QByteArray PdfBook::finish() {
    // Ending the painter completes the document in `bytes`; without any page it never began.
    if (painter.isActive())
        painter.end();
    return bytes;
}

} // namespace quelvara
