/*
 * Reads the command line of quelvara-export into a list of jobs, or into the first error found.
 * The mode is settled in a fixed order: help or version, the printer list, printing, one output
 * per work file, and last a single output file. The helper for the chosen mode checks its own
 * arguments and adds the jobs. A refusal does not throw or stop anything by itself, and jobs may
 * already be in the list when one comes, so the error has to be looked at before the jobs.
 */
#include "export/exportoptions.h"

#include "draw/croppedexport.h"
#include "export/outputformats.h"

#include <QCommandLineParser>
#include <QStringList>
#include <set>

namespace quelvara {

namespace {

// Latin-1 maps every byte to one character and back, so the parser sees the options it
// knows (all ASCII) and hands names back byte for byte.
QStringList byteArguments(int argc, char** argv) {
    QStringList arguments;
    // The program name goes in as well, since QCommandLineParser::parse skips the first entry.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLatin1(argv[i]);
    return arguments;
}

// Undoes byteArguments, so it fits only text that came through it; a name that is not valid UTF-8
// still comes back unchanged.
std::string bytesOf(const QString& argument) {
    return argument.toLatin1().toStdString();
}

// For messages only: an "ñ" given in UTF-8 arrives as two Latin-1 characters and is shown as one
// again.
QString shownArgument(const QString& argument) {
    return QString::fromUtf8(argument.toLatin1());
}

QString parserError(const QCommandLineParser& parser) {
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString& name = unknown.first();
        // The parser gives option names without their dashes, so the length decides: x is shown as
        // -x, foo as --foo.
        return QStringLiteral("opción desconocida: %1%2")
            .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"),
                 shownArgument(name));
    }
    return QStringLiteral("falta el valor de una opción");
}

// The first refusal stays and later ones are dropped, so checks can run on after a failed one
// without hiding its cause.
void refuse(ExportOptions& options, const QString& text) {
    if (options.error.isEmpty())
        options.error = text + QStringLiteral(" (quelvara-export --help)");
}

// ".bmp, .png o .pdf"
QString endings(bool OutputFormat::*only = nullptr) {
    QStringList names = formatNames(only);
    for (QString& name : names)
        name.prepend(QLatin1Char('.'));
    // With one name the list is empty after takeLast and that name stands alone; with no names the
    // result is empty.
    const QString last = names.isEmpty() ? QString() : names.takeLast();
    return names.isEmpty() ? last : names.join(QStringLiteral(", ")) + QStringLiteral(" o ") + last;
}

// A null pointer means the option was not given, which differs from one given an empty value. The
// pointers lead to strings owned by parse() and are valid only during that call.
struct Arguments {
    QStringList names;
    const QString* output = nullptr;
    const QString* folder = nullptr;
    const QString* format = nullptr;
};

// Takes the arguments by value because the last name may be taken off as the output. Without -o,
// "a b c.pdf" means inputs a and b and output c.pdf; a lone name leaves the output empty and is
// refused.
void oneFile(ExportOptions& options, Arguments arguments) {
    std::string output;
    if (arguments.output)
        output = bytesOf(*arguments.output);
    else if (arguments.names.size() >= 2)
        output = bytesOf(arguments.names.takeLast());
    if (arguments.names.isEmpty() || output.empty())
        return refuse(options,
                      QStringLiteral("se esperan un fichero de trabajo y un fichero de salida"));
    if (arguments.format)
        return refuse(options, QStringLiteral("--format solo vale con -d"));
    options.format = formatOfFile(output);
    if (!options.format)
        return refuse(
            options,
            QStringLiteral("la salida debe terminar en %1: %2").arg(endings(), shownName(output)));
    ExportJob job{{}, output, {}};
    for (const QString& name : arguments.names)
        job.inputs.push_back(bytesOf(name));
    if (job.inputs.size() > 1 && !options.format->severalToOne)
        return refuse(options, QStringLiteral("varios ficheros de trabajo solo van a un %1: %2")
                                   .arg(endings(&OutputFormat::severalToOne), shownName(output)));
    // A single input gives the job its title; several take the output's name, so a and b into
    // c.pdf are titled c.
    job.title = shownName(workNameOf(job.inputs.size() == 1 ? job.inputs.front() : output));
    options.jobs.push_back(job);
}

void filePerWorkFile(ExportOptions& options, const Arguments& arguments) {
    const QString formats = formatNames().join(QStringLiteral(", "));
    if (arguments.output)
        return refuse(options, QStringLiteral("-o y -d no van juntos"));
    if (arguments.names.isEmpty())
        return refuse(options, QStringLiteral("se espera al menos un fichero de trabajo"));
    if (!arguments.format)
        return refuse(options, QStringLiteral("con -d hace falta --format %1").arg(formats));
    options.format = formatNamed(*arguments.format);
    if (!options.format)
        return refuse(options, QStringLiteral("--format es uno de %1: %2")
                                   .arg(formats, shownArgument(*arguments.format)));
    std::string folder = bytesOf(*arguments.folder);
    if (folder.empty())
        return refuse(options, QStringLiteral("-d necesita una carpeta"));
    if (!folder.ends_with('/'))
        folder += '/';
    options.outputFolder = folder;
    std::set<std::string> outputs;
    for (const QString& name : arguments.names) {
        const std::string input = bytesOf(name);
        const std::string own = workNameOf(input);
        ExportJob job{{input}, folder + own + '.' + options.format->name, shownName(own)};
        // Inputs are reduced to their bare names, so x/a and y/a would both go to the same output;
        // the second is refused instead of replacing the first.
        if (!outputs.insert(job.output).second)
            return refuse(
                options,
                QStringLiteral("dos ficheros de trabajo irían a %1").arg(shownName(job.output)));
        options.jobs.push_back(job);
    }
}

void checkScale(ExportOptions& options, const QString& value) {
    bool number = false;
    // toInt gives 0 when the text is no number, so the flag is what tells. The value is stored
    // even when it is refused.
    options.scale = value.toInt(&number);
    if (!number || options.scale < MinScale || options.scale > MaxScale)
        refuse(options, QStringLiteral("--scale va de %1 a %2: %3")
                            .arg(MinScale)
                            .arg(MaxScale)
                            .arg(shownArgument(value)));
    else if (options.format && !options.format->scales)
        refuse(options, QStringLiteral("--scale solo vale para una salida %1")
                            .arg(endings(&OutputFormat::scales)));
}

void checkCopies(ExportOptions& options, const QString& value) {
    bool number = false;
    options.copies = value.toInt(&number);
    if (!number || options.copies < 1 || options.copies > MaxCopies)
        refuse(
            options,
            QStringLiteral("--copies va de 1 a %1: %2").arg(MaxCopies).arg(shownArgument(value)));
}

void printJob(ExportOptions& options, const Arguments& arguments, bool scaled,
              const QString* copies) {
    if (arguments.output || arguments.folder || arguments.format)
        return refuse(options, QStringLiteral("--print no va con -o, -d ni --format"));
    if (scaled)
        return refuse(options, QStringLiteral("--scale no va con --print"));
    // Without --copies the count keeps its default. A refused count does not end the function: the
    // job is still filled in, next to the error.
    if (copies)
        checkCopies(options, *copies);
    if (arguments.names.isEmpty())
        return refuse(options, QStringLiteral("se espera al menos un fichero de trabajo"));
    ExportJob job;
    for (const QString& name : arguments.names)
        job.inputs.push_back(bytesOf(name));
    job.title = job.inputs.size() == 1 ? shownName(workNameOf(job.inputs.front()))
                                       : QStringLiteral("%1 horarios").arg(job.inputs.size());
    options.print = true;
    options.jobs.push_back(job);
}

} // namespace

std::string workNameOf(const std::string& path) {
    // With no slash rfind gives npos, and adding 1 wraps to 0, so the whole path is kept. Only the
    // last ending goes, and a leading dot does not start one: dir/plan.v2.x gives plan.v2, while
    // .plan stays .plan.
    std::string name = path.substr(path.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

QString shownName(const std::string& name) {
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

ExportOptions ExportOptions::parse(int argc, char** argv) {
    QCommandLineParser parser;
    const QCommandLineOption output(QStringList{"o", "output"}, QString(),
                                    QStringLiteral("SALIDA"));
    const QCommandLineOption folder(QStringList{"d", "output-dir"}, QString(),
                                    QStringLiteral("CARPETA"));
    const QCommandLineOption format("format", QString(), QStringLiteral("FORMATO"));
    const QCommandLineOption scale("scale", QString(), QStringLiteral("N"));
    const QCommandLineOption help(QStringList{"h", "help"});
    const QCommandLineOption version(QStringList{"v", "version"});
    const QCommandLineOption print("print");
    const QCommandLineOption printer("printer", QString(), QStringLiteral("NOMBRE"));
    const QCommandLineOption copies("copies", QString(), QStringLiteral("N"));
    const QCommandLineOption listPrinters("list-printers");
    parser.addOptions(
        {output, folder, format, scale, help, version, print, printer, copies, listPrinters});

    ExportOptions options;
    // parse(), unlike process(), neither prints nor exits, so the caller gets to report the error.
    if (!parser.parse(byteArguments(argc, argv))) {
        refuse(options, parserError(parser));
        return options;
    }
    options.help = parser.isSet(help);
    options.version = parser.isSet(version);
    if (options.help || options.version)
        return options;
    const QString outputValue = parser.value(output);
    const QString folderValue = parser.value(folder);
    const QString formatValue = parser.value(format);
    Arguments arguments{parser.positionalArguments(), parser.isSet(output) ? &outputValue : nullptr,
                        parser.isSet(folder) ? &folderValue : nullptr,
                        parser.isSet(format) ? &formatValue : nullptr};
    if (parser.isSet(listPrinters)) {
        options.listPrinters = true;
        // One option name is --list-printers itself; a second, or a positional argument, is
        // refused.
        if (parser.optionNames().size() > 1 || !arguments.names.isEmpty())
            refuse(options, QStringLiteral("--list-printers va solo"));
        return options;
    }
    if (parser.isSet(print)) {
        const QString* copiesValue = nullptr;
        const QString copiesText = parser.value(copies);
        if (parser.isSet(copies))
            copiesValue = &copiesText;
        printJob(options, arguments, parser.isSet(scale), copiesValue);
        options.printer = parser.value(printer);
        // An empty name differs from no --printer at all, which leaves options.printer empty
        // without an error.
        if (parser.isSet(printer) && options.printer.isEmpty())
            refuse(options, QStringLiteral("--printer necesita un nombre"));
        return options;
    }
    if (parser.isSet(printer) || parser.isSet(copies)) {
        refuse(options, QStringLiteral("--printer y --copies solo van con --print"));
        return options;
    }
    if (arguments.folder)
        filePerWorkFile(options, arguments);
    else
        oneFile(options, arguments);
    // Comes after the helpers because the check needs the format they set; with no format set,
    // only the range is checked.
    if (parser.isSet(scale))
        checkScale(options, parser.value(scale));
    return options;
}

} // namespace quelvara
