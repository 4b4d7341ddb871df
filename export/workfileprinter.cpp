/*
 * Prints the tables of a command's first job, and lists the system's printers. A run goes through
 * three stages: the inputs are read and checked through the exporter, the printer is looked up,
 * and only then is the print job opened. The first stage to fail ends the run and leaves its
 * reason in `message`.
 */
#include "export/workfileprinter.h"

#include "print/printsystem.h"
#include "print/tableprinter.h"

#include <QPrinter>
#include <cstdio>

namespace quelvara {

using Outcome = WorkFileExporter::Outcome;

Outcome WorkFilePrinter::run(const ExportOptions& options) {
    const ExportJob& job = options.jobs.front();
    if (const Outcome read = readAll(job); read != WorkFileExporter::Done)
        return read;
    QString problem;
    const QString printerName = findPrinter(options.printer, problem);
    // An empty name means no printer was found; the text depends on whether the user named one or
    // relied on the default.
    if (printerName.isEmpty())
        return fail(
            WorkFileExporter::PrintFailed,
            options.printer.isEmpty()
                ? QStringLiteral("no hay impresora predeterminada: %1").arg(problem)
                : QStringLiteral("no existe la impresora %1: %2").arg(options.printer, problem));
    return send(job, options, printerName);
}

Outcome WorkFilePrinter::readAll(const ExportJob& job) {
    for (const std::string& input : job.inputs) {
        if (const Outcome read = reader.readDrawable(input, 1); read != WorkFileExporter::Done)
            return fail(read, reader.error());
        // Copied at once, because the reader keeps a single table and the next input replaces it.
        tables.push_back(reader.timetable());
    }
    return WorkFileExporter::Done;
}

Outcome WorkFilePrinter::send(const ExportJob& job, const ExportOptions& options,
                              const QString& printerName) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(printerName);
    printer.setDocName(job.title);
    printer.setCopyCount(options.copies);
    // The printer's name, copies and page are settled before `pages` is built on it, since
    // QPrinter does not let such settings change while it is printing.
    TablePrinter::preparePage(printer);
    TablePrinter pages(printer);
    // A page that fails ends the loop but not the method: finish() is still called, and its answer
    // alone decides the outcome.
    for (const Timetable& table : tables)
        if (!pages.addTable(table))
            break;
    if (pages.finish())
        return WorkFileExporter::Done;
    message = QStringLiteral("la impresora %1 no aceptó el trabajo: %2")
                  .arg(printerName, pages.problem());
    return WorkFileExporter::PrintFailed;
}

Outcome WorkFilePrinter::fail(Outcome outcome, const QString& text) {
    message = text;
    return outcome;
}

Outcome listPrinters(QString& error) {
    const PrinterList list = quelvara::listPrinters();
    if (!list.problem.isEmpty()) {
        error = QStringLiteral("no se pudo preguntar por las impresoras: %1").arg(list.problem);
        return WorkFileExporter::PrintFailed;
    }
    for (const Printer& printer : list.printers) {
        const QString line =
            printer.isDefault ? printer.name + QStringLiteral(" (predeterminada)") : printer.name;
        std::printf("%s\n", line.toLocal8Bit().constData());
    }
    return WorkFileExporter::Done;
}

} // namespace quelvara
