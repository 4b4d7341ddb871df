#pragma once

#include "document/timetable.h"
#include "export/workfileexporter.h"

#include <QString>
#include <vector>

namespace quelvara {

// Prints the tables of work files, one page each, as one job to a printer of the system,
// with no dialog. Every work file is read and checked before the job starts, and kept: a page
// that failed once the job has started would still be sent.
class WorkFilePrinter {
public:
    explicit WorkFilePrinter(WorkFileExporter& reader) : reader(reader) {}
    WorkFileExporter::Outcome run(const ExportOptions& options);
    // On anything but Done, why.
    const QString& error() const { return message; }

private:
    WorkFileExporter::Outcome readAll(const ExportJob& job);
    WorkFileExporter::Outcome send(const ExportJob& job, const ExportOptions& options,
                                   const QString& printerName);
    WorkFileExporter::Outcome fail(WorkFileExporter::Outcome outcome, const QString& text);

    WorkFileExporter& reader;
    std::vector<Timetable> tables;
    QString message;
};

// Prints the system's printers, one a line, the default one marked.
WorkFileExporter::Outcome listPrinters(QString& error);

} // namespace quelvara
