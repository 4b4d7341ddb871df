// quelvara-export: the tables of work files as the editor exports them, as BMP, PNG or PDF,
// with no window and no display.

#include "draw/fontsetup.h"
#include "export/exportoptions.h"
#include "export/usagetext.h"
#include "export/workfileexporter.h"
#include "export/workfileprinter.h"
#include "startup/startup.h"
#include "startup/toolkitarguments.h"

#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <cstdio>

namespace {

// The toolkit's own notes (a missing runtime folder and the like) are not for the user of a
// command; only its critical errors are.
void quietToolkit(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "quelvara-export: %s\n", qPrintable(text));
}

// Where the editor keeps its work files; not created here, only looked in.
std::string workFileFolder() {
    QCoreApplication::setApplicationName(QString::fromLatin1(quelvara::ApplicationName));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return folder.isEmpty() ? std::string()
                            : QFile::encodeName(folder + QLatin1Char('/')).toStdString();
}

int complain(int code, const QString& text) {
    std::fprintf(stderr, "quelvara-export: %s\n", text.toLocal8Bit().constData());
    return code;
}

} // namespace

int main(int argc, char** argv) {
    using quelvara::WorkFileExporter;
    const quelvara::ExportOptions options = quelvara::ExportOptions::parse(argc, argv);
    if (options.help) {
        std::fputs(quelvara::usageText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs("quelvara-export " QUELVARA_VERSION "\n", stdout);
        return 0;
    }
    if (!options.error.isEmpty())
        return complain(WorkFileExporter::BadArguments, options.error);

    // Drawn as on a 96 dpi screen, wherever it runs.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietToolkit);
    quelvara::ToolkitArguments arguments(argv[0]);
    QGuiApplication app(arguments.argc, arguments.argv);
    quelvara::installFontSubstitutions();

    if (options.listPrinters) {
        QString error;
        const WorkFileExporter::Outcome listed = quelvara::listPrinters(error);
        return listed == WorkFileExporter::Done ? 0 : complain(listed, error);
    }
    WorkFileExporter exporter(workFileFolder(), quelvara::systemFileSystem());
    if (options.print) {
        quelvara::WorkFilePrinter printer(exporter);
        const WorkFileExporter::Outcome printed = printer.run(options);
        return printed == WorkFileExporter::Done ? 0 : complain(printed, printer.error());
    }
    const WorkFileExporter::Outcome outcome = exporter.run(options);
    for (const QString& warning : exporter.warnings())
        complain(0, QStringLiteral("aviso: ") + warning);
    if (outcome != WorkFileExporter::Done)
        return complain(outcome, exporter.error());
    return 0;
}
