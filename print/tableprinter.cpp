/*
 * Prints timetables as one job on a QPrinter, to paper or to a PDF file. The job opens with the
 * first page that addTable needs, later pages follow in the same painter, and finish closes it and
 * finds out whether it was accepted. Failures leave their text in `reason`, which finish also
 * consults when no job is open.
 */
#include "print/tableprinter.h"

#include "draw/tablepage.h"
#include "print/fileproblem.h"
#include "print/printsystem.h"

#include <QPageSize>
#include <QPrinter>
#include <algorithm>

namespace quelvara {

TablePrinter::TablePrinter(QPrinter& printer) : printer(printer) {}

void TablePrinter::preparePage(QPrinter& printer) {
    QPageLayout current = printer.pageLayout();
    current.setUnits(QPageLayout::Millimeter);
    const QPageSize paper =
        current.pageSize().isValid() ? current.pageSize() : QPageSize(QPageSize::A4);
    // The printer's least margins, whichever way it turns the paper.
    const QMarginsF least = current.minimumMargins();
    // One margin for all four sides holds however the sheet is turned: least margins of 3, 5, 3
    // and 12 mm become 12 mm all round.
    const qreal widest = std::max({least.left(), least.top(), least.right(), least.bottom()});
    printer.setFullPage(false);
    printer.setPageLayout(tablePageLayout(paper, QMarginsF(widest, widest, widest, widest)));
}

QString TablePrinter::destination(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return QStringLiteral("el fichero %1").arg(printer.outputFileName());
    return QStringLiteral("la impresora %1").arg(printer.printerName());
}

bool TablePrinter::addTable(const Timetable& table) {
    QRect crop;
    // Drawn before a page is started, so a table that fails adds no blank sheet, and all its
    // copies reuse the one drawing.
    if (!drawTableForPage(renderer, table, crop).ok())
        return fail(QStringLiteral("la tabla no se puede dibujar"));
    // A PDF file holds one copy; the copies asked for are pages of their own.
    const int copies = printer.supportsMultipleCopies() ? 1 : printer.copyCount();
    // Three copies on a printer without copy support give three pages of this table in a row,
    // before the next table.
    for (int copy = 0; copy < copies; ++copy) {
        if (!startPage())
            return false;
        paintTablePage(painter, renderer, crop);
    }
    return true;
}

bool TablePrinter::startPage() {
    // Beginning the painter already provides the first page; newPage here would leave an empty
    // sheet in front.
    if (pages++ == 0)
        return begin();
    return printer.newPage() || fail(QStringLiteral("no se pudo empezar otra hoja"));
}

bool TablePrinter::begin() {
    if (painter.begin(&printer))
        return true;
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return fail(fileProblem(printer.outputFileName()));
    return fail(QStringLiteral("no se pudo preparar el trabajo"));
}

bool TablePrinter::finish() {
    // No open job means nothing was added or the start failed; only the recorded reason tells
    // these apart, so finishing without tables succeeds.
    if (!painter.isActive())
        return reason.isEmpty();
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    if (!painter.end())
        return fail(toFile ? fileProblem(printer.outputFileName())
                           : QStringLiteral("no se pudo enviar el trabajo"));
    if (toFile)
        return true;
    // Asked straight after the painter ends and on the same thread, because CUPS keeps its last
    // error per thread and a later call would replace it.
    const QString refused = sentJobProblem();
    return refused.isEmpty() || fail(refused);
}

bool TablePrinter::fail(const QString& text) {
    // The first reason is kept, as later failures tend to follow from it. Returning false lets
    // callers report and leave in one statement.
    if (reason.isEmpty())
        reason = text;
    return false;
}

} // namespace quelvara
