#include "export/usagetext.h"

#include "draw/croppedexport.h"
#include "export/exportoptions.h"
#include "export/outputformats.h"

#include <QStringList>

namespace quelvara {

namespace {

QString forms() {
    const QStringList all = formatNames();
    QStringList outputs;
    for (const QString& name : all)
        outputs << QStringLiteral("SALIDA.") + name;
    const QString scale = QStringLiteral(" [--scale N]");
    QString text = QStringLiteral("Uso: quelvara-export FICHERO.log %1%2\n")
                       .arg(outputs.join(QLatin1Char('|')), scale);
    for (const QString& several : formatNames(&OutputFormat::severalToOne))
        text += QStringLiteral("     quelvara-export A.log B.log... SALIDA.%1\n"
                               "     quelvara-export FICHERO.log... -o SALIDA.%1\n")
                    .arg(several);
    text += QStringLiteral("     quelvara-export FICHERO.log... -d CARPETA --format %1%2\n")
                .arg(all.join(QLatin1Char('|')), scale);
    text += QStringLiteral("     quelvara-export --print [--printer NOMBRE] [--copies N] "
                           "FICHERO.log...\n"
                           "     quelvara-export --list-printers\n");
    return text;
}

QString formats() {
    QString text;
    for (const OutputFormat& format : outputFormats())
        text += QStringLiteral("  .%1  %2\n")
                    .arg(QLatin1String(format.name),
                         QString::fromUtf8(format.usage)
                             .replace(QLatin1Char('\n'), QStringLiteral("\n        ")));
    return text;
}

} // namespace

QString usageText() {
    return forms() +
           QStringLiteral("\n"
                          "Lee ficheros de trabajo de Quelvara y escribe sus horarios "
                          "sin abrir ninguna\nventana:\n") +
           formats() +
           QStringLiteral(
               "Un FICHERO.log sin carpeta que no está en la carpeta actual se busca en la\n"
               "carpeta de datos: $XDG_DATA_HOME/Quelvara/ (~/.local/share/Quelvara/).\n"
               "\n"
               "Opciones:\n"
               "  -o, --output SALIDA       el fichero de salida; varios ficheros de trabajo\n"
               "                            van a un .pdf\n"
               "  -d, --output-dir CARPETA  una salida por fichero de trabajo en CARPETA, con\n"
               "                            su nombre (semana.log da CARPETA/semana.pdf)\n"
               "  --format FORMATO          el formato de las salidas de -d: %1\n"
               "  --scale N                 la escala de un .png, de %2 a %3 (1 si no se da)\n"
               "  --print                   imprime los horarios, uno por hoja, en un solo\n"
               "                            trabajo, sin escribir ningún fichero\n"
               "  --printer NOMBRE          la impresora de --print (si no, la predeterminada)\n"
               "  --copies N                las copias de --print, de 1 a %5 (1 si no se da)\n"
               "  --list-printers           las impresoras, una por línea\n"
               "  -h, --help                esta ayuda\n"
               "  -v, --version             la versión\n"
               "\n"
               "Códigos de salida: 0 escrito, 2 argumentos incorrectos, 3 un fichero de trabajo\n"
               "no existe, 4 un fichero de trabajo no es válido o no se puede dibujar (más de\n"
               "%4 píxeles de lado), 5 no se pudo escribir una salida (se dice por qué),\n"
               "6 no se pudo imprimir (se dice por qué).\n"
               "Si un fichero de trabajo falla, no se escribe nada.\n")
               .arg(formatNames().join(QStringLiteral(", ")))
               .arg(MinScale)
               .arg(MaxScale)
               .arg(MaxExportSide)
               .arg(MaxCopies);
}

} // namespace quelvara
