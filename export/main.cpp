// quelvara-export WORKFILE.log OUT.bmp|OUT.png|OUT.pdf: the table of a work file as the editor
// exports it, with no window and no display.

#include "draw/fontsetup.h"
#include "export/workfileexporter.h"
#include "startup/toolkitarguments.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstring>

namespace {

const char* const Usage =
    "Uso: quelvara-export FICHERO.log SALIDA.bmp|SALIDA.png|SALIDA.pdf\n"
    "\n"
    "Lee un fichero de trabajo de Quelvara y escribe su horario sin abrir ninguna ventana:\n"
    "  .bmp  el mismo mapa de bits de 24 bits que \"Exportar a Bitmap Cortado\"\n"
    "  .png  los mismos píxeles en PNG\n"
    "  .pdf  una página A4 apaisada con el horario ajustado a la página, lista para imprimir\n"
    "\n"
    "Códigos de salida: 0 escrito, 2 argumentos incorrectos, 3 el fichero no existe,\n"
    "4 el fichero no es un fichero de trabajo válido, 5 no se pudo escribir la salida.\n";

// The toolkit's own notes (a missing runtime folder and the like) are not for the user of a
// command; only its critical errors are.
void quietToolkit(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "quelvara-export: %s\n", qPrintable(text));
}

int complain(int code, const QString& text) {
    std::fprintf(stderr, "quelvara-export: %s\n", qPrintable(text));
    return code;
}

} // namespace

int main(int argc, char** argv) {
    using quelvara::WorkFileExporter;
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (argc != 3)
        return complain(WorkFileExporter::BadArguments,
                        QStringLiteral("se esperan un fichero de trabajo y un fichero de salida "
                                       "(quelvara-export --help)"));
    const QString workFile = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    if (!WorkFileExporter::knownOutput(output))
        return complain(
            WorkFileExporter::BadArguments,
            QStringLiteral("la salida debe terminar en .bmp, .png o .pdf: %1").arg(output));

    // Drawn as on a 96 dpi screen, wherever it runs.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietToolkit);
    quelvara::ToolkitArguments arguments(argv[0]);
    QGuiApplication app(arguments.argc, arguments.argv);
    quelvara::installFontSubstitutions();

    WorkFileExporter exporter;
    WorkFileExporter::Outcome outcome = exporter.read(workFile);
    if (outcome == WorkFileExporter::Written)
        outcome = exporter.write(output);
    if (outcome != WorkFileExporter::Written)
        return complain(outcome, exporter.error());
    return 0;
}
