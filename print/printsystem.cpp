#include "print/printsystem.h"

#include <cups/cups.h>

namespace quelvara {

namespace {

QString lastReason() {
    const char* reason = cupsLastErrorString();
    return reason && *reason ? QString::fromUtf8(reason) : QStringLiteral("sin respuesta");
}

bool failed() {
    return cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE;
}

} // namespace

PrinterList listPrinters() {
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    PrinterList list;
    // A server with no printers answers "not found"; only a server that cannot be asked is a
    // problem.
    if (count == 0 && failed() && cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
        list.problem = lastReason();
    for (int i = 0; i < count; ++i) {
        // Instances ("name/instance") are option sets of one queue, not printers of their own.
        if (!dests[i].instance)
            list.printers.push_back({QString::fromUtf8(dests[i].name), dests[i].is_default != 0});
    }
    cupsFreeDests(count, dests);
    return list;
}

QString findPrinter(const QString& name, QString& problem) {
    const QByteArray wanted = name.toUtf8();
    cups_dest_t* dest =
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.isEmpty() ? nullptr : wanted.constData(), nullptr);
    if (!dest) {
        problem = lastReason();
        return {};
    }
    const QString found = QString::fromUtf8(dest->name);
    cupsFreeDests(1, dest);
    return found;
}

QString sentJobProblem() {
    return failed() ? lastReason() : QString();
}

} // namespace quelvara
