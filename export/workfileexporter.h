#pragma once

#include "editor/editorcore.h"

#include <QString>

namespace quelvara {

// Turns a work file into the picture "Exportar a Bitmap Cortado" makes right after "Leer" of
// it, through the same editor core, with no window.
class WorkFileExporter {
public:
    enum Outcome { Written = 0, BadArguments = 2, Missing = 3, Refused = 4, WriteFailed = 5 };

    // Reads the work file; on anything but Written, error() says why.
    Outcome read(const QString& workFile);
    // Writes BMP, PNG or PDF (A4 landscape, the table scaled to fit) by the name's ending.
    Outcome write(const QString& output);
    const QString& error() const { return message; }

    static bool knownOutput(const QString& output);

private:
    Outcome fail(Outcome outcome, const QString& text);
    Outcome written(const QString& output, const FileError& error);

    EditorCore core{QString()};
    QString message;
};

} // namespace quelvara
