// quelvara-export: the tables of work files as the editor exports them, as BMP, PNG or PDF,
// with no window and no display.

#include "draw/fontsetup.h"
#include "export/exportoptions.h"
#include "export/workfileexporter.h"
#include "startup/toolkitarguments.h"

#include <QGuiApplication>
#include <cstdio>

namespace {

const char* const Usage =
    "Uso: quelvara-export FICHERO.log SALIDA.bmp|SALIDA.png|SALIDA.pdf [--scale N]\n"
    "     quelvara-export FICHERO.log... -o SALIDA.pdf\n"
    "\n"
    "Lee ficheros de trabajo de Quelvara y escribe sus horarios sin abrir ninguna ventana:\n"
    "  .bmp  el mismo mapa de bits de 24 bits que \"Exportar a Bitmap Cortado\"\n"
    "  .png  los mismos píxeles en PNG, o N veces más en cada dirección con --scale N\n"
    "  .pdf  una página A4 apaisada por fichero, en el orden dado, con el horario ajustado y\n"
    "        centrado, en trazos y texto con sus letras, listo para imprimir\n"
    "\n"
    "Opciones:\n"
    "  -o, --output SALIDA  el fichero de salida; varios ficheros de trabajo van a un .pdf\n"
    "  --scale N            la escala de un .png, de 1 a 8 (1 si no se da)\n"
    "  -h, --help           esta ayuda\n"
    "  -v, --version        la versión\n"
    "\n"
    "Códigos de salida: 0 escrito, 2 argumentos incorrectos, 3 un fichero de trabajo no existe,\n"
    "4 un fichero de trabajo no es válido o no se puede dibujar (más de 16384 píxeles de lado),\n"
    "5 no se pudo escribir la salida. Si un fichero falla, no se escribe nada.\n";

// The toolkit's own notes (a missing runtime folder and the like) are not for the user of a
// command; only its critical errors are.
void quietToolkit(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "quelvara-export: %s\n", qPrintable(text));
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
        std::fputs(Usage, stdout);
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

    WorkFileExporter exporter;
    const WorkFileExporter::Outcome outcome = exporter.run(options);
    if (outcome != WorkFileExporter::Done)
        return complain(outcome, exporter.error());
    return 0;
}
