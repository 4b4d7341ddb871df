#include "print/printsystem.h"

// Only the types and constants: the library is opened at the first call, not linked, so the
// editor does not load it and the twenty libraries behind it at every start.
#include <cups/cups.h>
#include <dlfcn.h>

namespace quelvara {

namespace {

// The calls we make. The toolkit's print plugin opens the same library, so its last error is
// the one our thread's calls see.
struct Cups {
    decltype(&cupsGetDests2) getDests = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;
    decltype(&cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&cupsLastError) lastError = nullptr;
    decltype(&cupsLastErrorString) lastErrorString = nullptr;

    bool loaded() const {
        return getDests && freeDests && getNamedDest && lastError && lastErrorString;
    }
};

template <class Function> void find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
}

const Cups& cups() {
    static const Cups calls = [] {
        Cups found;
        void* library = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return found;
        find(library, "cupsGetDests2", found.getDests);
        find(library, "cupsFreeDests", found.freeDests);
        find(library, "cupsGetNamedDest", found.getNamedDest);
        find(library, "cupsLastError", found.lastError);
        find(library, "cupsLastErrorString", found.lastErrorString);
        return found.loaded() ? found : Cups();
    }();
    return calls;
}

QString missingLibrary() {
    return QStringLiteral("no está instalado CUPS (libcups.so.2)");
}

QString lastReason() {
    const char* reason = cups().lastErrorString();
    return reason && *reason ? QString::fromUtf8(reason) : QStringLiteral("sin respuesta");
}

bool failed() {
    return cups().lastError() > IPP_STATUS_OK_EVENTS_COMPLETE;
}

} // namespace

PrinterList listPrinters() {
    PrinterList list;
    if (!cups().loaded()) {
        list.problem = missingLibrary();
        return list;
    }
    cups_dest_t* dests = nullptr;
    const int count = cups().getDests(CUPS_HTTP_DEFAULT, &dests);
    // A server with no printers answers "not found"; only a server that cannot be asked is a
    // problem.
    if (count == 0 && failed() && cups().lastError() != IPP_STATUS_ERROR_NOT_FOUND)
        list.problem = lastReason();
    for (int i = 0; i < count; ++i) {
        // Instances ("name/instance") are option sets of one queue, not printers of their own.
        if (!dests[i].instance)
            list.printers.push_back({QString::fromUtf8(dests[i].name), dests[i].is_default != 0});
    }
    cups().freeDests(count, dests);
    return list;
}

QString findPrinter(const QString& name, QString& problem) {
    if (!cups().loaded()) {
        problem = missingLibrary();
        return {};
    }
    const QByteArray wanted = name.toUtf8();
    cups_dest_t* dest = cups().getNamedDest(CUPS_HTTP_DEFAULT,
                                            name.isEmpty() ? nullptr : wanted.constData(), nullptr);
    if (!dest) {
        problem = lastReason();
        return {};
    }
    const QString found = QString::fromUtf8(dest->name);
    cups().freeDests(1, dest);
    return found;
}

QString sentJobProblem() {
    return cups().loaded() && failed() ? lastReason() : QString();
}

} // namespace quelvara
