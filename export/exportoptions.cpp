#include "export/exportoptions.h"

#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>
#include <cctype>

namespace quelvara {

namespace {

// Latin-1 maps every byte to one character and back, so the parser sees the options it
// knows (all ASCII) and hands names back byte for byte.
QStringList byteArguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLatin1(argv[i]);
    return arguments;
}

std::string bytesOf(const QString& argument) {
    return argument.toLatin1().toStdString();
}

bool endsWith(const std::string& name, const char* ending) {
    const std::size_t length = std::char_traits<char>::length(ending);
    if (name.size() < length)
        return false;
    return std::equal(name.end() - std::ptrdiff_t(length), name.end(), ending, [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

QString parserError(const QCommandLineParser& parser) {
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString& name = unknown.first();
        return QStringLiteral("opción desconocida: %1%2")
            .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"),
                 QString::fromUtf8(name.toLatin1()));
    }
    return QStringLiteral("falta el valor de una opción");
}

QString refuse(ExportOptions& options, const QString& text) {
    options.error = text + QStringLiteral(" (quelvara-export --help)");
    return options.error;
}

void checkFiles(ExportOptions& options, QStringList names, const QString* outputOption) {
    if (outputOption) {
        options.output = bytesOf(*outputOption);
    } else if (names.size() >= 2) {
        options.output = bytesOf(names.takeLast());
    }
    for (const QString& name : names)
        options.inputs.push_back(bytesOf(name));
    if (options.inputs.empty() || options.output.empty()) {
        refuse(options, QStringLiteral("se esperan un fichero de trabajo y un fichero de salida"));
        return;
    }
    options.kind = outputKind(options.output);
    if (options.kind == OutputKind::Unknown)
        refuse(options, QStringLiteral("la salida debe terminar en .bmp, .png o .pdf: %1")
                            .arg(shownName(options.output)));
    else if (options.inputs.size() > 1 && options.kind != OutputKind::Pdf)
        refuse(options, QStringLiteral("varios ficheros de trabajo solo van a un .pdf: %1")
                            .arg(shownName(options.output)));
}

void checkScale(ExportOptions& options, const QString& value) {
    bool number = false;
    options.scale = value.toInt(&number);
    if (!number || options.scale < 1 || options.scale > 8)
        refuse(options,
               QStringLiteral("--scale va de 1 a 8: %1").arg(QString::fromUtf8(value.toLatin1())));
    else if (options.kind != OutputKind::Png)
        refuse(options, QStringLiteral("--scale solo vale para una salida .png"));
}

} // namespace

OutputKind outputKind(const std::string& name) {
    if (endsWith(name, ".bmp"))
        return OutputKind::Bitmap;
    if (endsWith(name, ".png"))
        return OutputKind::Png;
    if (endsWith(name, ".pdf"))
        return OutputKind::Pdf;
    return OutputKind::Unknown;
}

QString shownName(const std::string& name) {
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

ExportOptions ExportOptions::parse(int argc, char** argv) {
    QCommandLineParser parser;
    const QCommandLineOption output(QStringList{"o", "output"}, QString(),
                                    QStringLiteral("SALIDA"));
    const QCommandLineOption scale("scale", QString(), QStringLiteral("N"));
    const QCommandLineOption help(QStringList{"h", "help"});
    const QCommandLineOption version(QStringList{"v", "version"});
    parser.addOptions({output, scale, help, version});

    ExportOptions options;
    if (!parser.parse(byteArguments(argc, argv))) {
        refuse(options, parserError(parser));
        return options;
    }
    options.help = parser.isSet(help);
    options.version = parser.isSet(version);
    if (options.help || options.version)
        return options;
    const QString outputValue = parser.value(output);
    checkFiles(options, parser.positionalArguments(),
               parser.isSet(output) ? &outputValue : nullptr);
    if (options.error.isEmpty() && parser.isSet(scale))
        checkScale(options, parser.value(scale));
    return options;
}

} // namespace quelvara
