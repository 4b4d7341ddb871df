#include "export/pdfbook.h"

#include "draw/croppedexport.h"
#include "draw/tablerenderer.h"
#include "editor/editorcore.h"

#include <QPageSize>

namespace quelvara {

PdfBook::PdfBook(const QString& title) {
    buffer.open(QIODevice::WriteOnly);
    writer = std::make_unique<QPdfWriter>(&buffer);
    writer->setPageSize(QPageSize(QPageSize::A4));
    writer->setPageOrientation(QPageLayout::Landscape);
    writer->setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    writer->setResolution(300);
    writer->setTitle(title);
    writer->setCreator(QStringLiteral("Quelvara " QUELVARA_VERSION));
}

// The table as large as the page allows, its proportions kept, as lines, fills and text in
// the table's own fonts. One render on a cleared bitmap: the bitmap export draws over what
// "Leer" drew, which in pixels only deepens antialiased edges, but on a page would put every
// line and word in the file twice.
FileError PdfBook::addPage(TableRenderer& renderer, const Timetable& timetable) {
    renderer.clearTableBitmap();
    QRect crop;
    const FileError rendered = renderForExport(renderer, timetable, crop);
    if (!rendered.ok())
        return rendered;
    if (pages == 0)
        painter.begin(writer.get());
    else
        writer->newPage();
    ++pages;
    const QRectF page = painter.viewport();
    const QSizeF fitted = QSizeF(crop.size()).scaled(page.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), fitted);
    target.moveCenter(page.center());
    painter.save();
    painter.setClipRect(target);
    painter.translate(target.topLeft());
    renderer.paintBitmapContent(painter, crop, fitted.width() / crop.width());
    painter.restore();
    return {};
}

bool PdfBook::add(EditorCore& core, int) {
    return addPage(core.tableRenderer(), core.timetable()).ok();
}

QByteArray PdfBook::finish() {
    if (painter.isActive())
        painter.end();
    return bytes;
}

} // namespace quelvara
