#pragma once

#include "editor/editorcore.h"
#include "export/exportoptions.h"

#include <QImage>
#include <QString>
#include <string>

namespace quelvara {

// Turns work files into the picture "Exportar a Bitmap Cortado" makes right after "Leer" of
// each, through the same editor core, with no window. Every input is read and drawn before
// anything is written, so one bad input writes nothing.
class WorkFileExporter {
public:
    enum Outcome { Done = 0, BadArguments = 2, Missing = 3, Refused = 4, WriteFailed = 5 };

    Outcome run(const ExportOptions& options);
    // On anything but Done, why.
    const QString& error() const { return message; }

private:
    Outcome read(const std::string& workFile);
    // Reads the work file and checks its table can be drawn at `scale`.
    Outcome readDrawable(const std::string& workFile, int scale);
    Outcome undrawable(const std::string& workFile, long long width, long long height);
    Outcome writeBytes(const std::string& output, const QByteArray& bytes);
    Outcome fail(Outcome outcome, const QString& text);

    EditorCore core{QString()};
    QString message;
};

} // namespace quelvara
