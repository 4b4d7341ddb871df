/*
 * Builds the Spanish help text of the quelvara-export command. usageText() joins the command
 * forms, the table of formats, and the fixed text on files, options and exit codes. Format names,
 * endings and limits are filled in from the format table and constants, so they follow a change
 * there; the rest of the wording has to be changed by hand.
 */
#include "export/usagetext.h"

#include "draw/croppedexport.h"
#include "export/exportoptions.h"
#include "export/outputformats.h"

#include <QStringList>

namespace quelvara {

namespace {

QString forms() {
    const QString all = formatNames().join(QLatin1Char('|'));
    // Only formats with severalToOne set are offered where several work files go into one output,
    // in the second and third forms.
    const QString several = formatNames(&OutputFormat::severalToOne).join(QLatin1Char('|'));
    const QString scale = QStringLiteral(" [--scale N]");
    // The three values go in by a single arg() call, so a marker inside one of them would not be
    // replaced. %2 and %3 each stand twice; --scale is shown in the first form and with -d.
    return QStringLiteral("Uso: quelvara-export FICHERO.log SALIDA.%1%2\n"
                          "     quelvara-export A.log B.log... SALIDA.%3\n"
                          "     quelvara-export FICHERO.log... -o SALIDA.%3\n"
                          "     quelvara-export FICHERO.log... -d CARPETA --format FORMATO%2\n"
                          "     quelvara-export --print [--printer NOMBRE] [--copies N] "
                          "FICHERO.log...\n"
                          "     quelvara-export --list-printers\n")
        .arg(all, scale, several);
}

QString formats() {
    QString text;
    // The name with its point is padded to 5 columns, so the usage starts after 2 + 5 + 2 = 9, and
    // the nine spaces put after each newline line its further lines up with it.
    for (const OutputFormat& format : outputFormats())
        text += QStringLiteral("  %1  %2\n")
                    .arg(QLatin1Char('.') + QLatin1String(format.name), -5)
                    .arg(QString::fromUtf8(format.usage)
                             .replace(QLatin1Char('\n'), QStringLiteral("\n         ")));
    return text;
}

// ".pdf o .xlsx"
QString severalEndings() {
    // A single such format gives its ending alone; " o " stands only between two, so three would
    // give ".a o .b o .c".
    QStringList names = formatNames(&OutputFormat::severalToOne);
    for (QString& name : names)
        name.prepend(QLatin1Char('.'));
    return names.join(QStringLiteral(" o "));
}

} // namespace

QString usageText() {
    // The arg() calls bind to the last literal alone, so text from forms() and formats() is not
    // searched for markers. Each call fills the lowest number left, whatever its place in the
    // text: %5 comes first there but takes the fifth value. A new value needs the next number and
    // a call at the end. Lines are broken by hand, so a longer value is not wrapped.
    return forms() +
           QStringLiteral("\n"
                          "Lee ficheros de trabajo de Quelvara y escribe sus horarios "
                          "sin abrir ninguna\nventana:\n") +
           formats() +
           QStringLiteral(
               "Un FICHERO.log sin carpeta que no está en la carpeta actual se busca en la\n"
               "carpeta de datos: $XDG_DATA_HOME/Quelvara/ (~/.local/share/Quelvara/).\n"
               "Como en Grabar, el nombre vale sin .log: clase01 encuentra clase01.log.\n"
               "También lee hojas de cálculo: un .xlsx o un .ods da un horario por hoja, y\n"
               "con -d una salida por hoja con el nombre de la hoja; un .csv (UTF-8, separado\n"
               "por comas o por punto y coma) da un horario con el nombre del fichero.\n"
               "\n"
               "Opciones:\n"
               "  -o, --output SALIDA       el fichero de salida; varios ficheros de trabajo\n"
               "                            van a un %5\n"
               "  -d, --output-dir CARPETA  una salida por fichero de trabajo (o por hoja) en\n"
               "                            CARPETA, con su nombre (semana.log da\n"
               "                            CARPETA/semana.pdf); CARPETA se crea si falta,\n"
               "                            pero no las de encima\n"
               "  --format FORMATO          el formato de las salidas de -d:\n"
               "                            %1\n"
               "  --scale N                 la escala de un .png, de %2 a %3 (1 si no se da)\n"
               "  --print                   imprime los horarios, uno por hoja, en un solo\n"
               "                            trabajo, sin escribir ningún fichero\n"
               "  --printer NOMBRE          la impresora de --print (si no, la predeterminada)\n"
               "  --copies N                las copias de --print, de 1 a %6 (1 si no se da)\n"
               "  --list-printers           las impresoras, una por línea\n"
               "  -h, --help                esta ayuda\n"
               "  -v, --version             la versión\n"
               "\n"
               "Códigos de salida: 0 escrito, 2 argumentos incorrectos, 3 un fichero de trabajo\n"
               "no existe, 4 un fichero de trabajo o una hoja no es válida o no se puede\n"
               "dibujar (más de %4 píxeles de lado), 5 no se pudo escribir una salida (se\n"
               "dice por qué), 6 no se pudo imprimir (se dice por qué).\n"
               "Si un fichero de trabajo falla, no se escribe nada.\n")
               .arg(formatNames().join(QStringLiteral(", ")))
               .arg(MinScale)
               .arg(MaxScale)
               .arg(MaxExportSide)
               .arg(severalEndings())
               .arg(MaxCopies);
}

} // namespace quelvara
