#pragma once

#include <QString>
#include <vector>

namespace quelvara {

// The system's printers, as the print system (CUPS) names them. Every call here asks the
// print server; its refusals come back as its own reason, to be shown beside our words.
struct Printer {
    QString name;
    bool isDefault = false;
};

struct PrinterList {
    std::vector<Printer> printers;
    QString problem; // not empty: the server could not be asked, and this says why
};

PrinterList listPrinters();

// The printer a job goes to: `name`, or the default one when `name` is empty. Empty when there
// is no such printer, with `problem` saying so.
QString findPrinter(const QString& name, QString& problem);

// Why the print system refused the job the toolkit last sent from this thread, or empty when it
// took it. The toolkit hands the job over when its painter ends and reports nothing itself.
QString sentJobProblem();

} // namespace quelvara
