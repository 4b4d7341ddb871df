#pragma once

#include "editor/editorcore.h"
#include "export/exportoptions.h"

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

namespace quelvara {

class StagedOutputs;
struct FileError;

// Turns work files into the picture "Exportar a Bitmap Cortado" makes right after "Leer" of
// each, through the same editor core, with no window. Nothing is put in place before every
// input is read, drawn and written, so one bad input or output changes no file. A work file named
// without a folder that the current folder lacks is looked for in `dataFolder` (ending in "/", or
// empty).
class WorkFileExporter {
public:
    enum Outcome { Done = 0, BadArguments = 2, Missing = 3, Refused = 4, WriteFailed = 5 };

    explicit WorkFileExporter(std::string dataFolder) : dataFolder(std::move(dataFolder)) {}
    Outcome run(const ExportOptions& options);
    // On anything but Done, why.
    const QString& error() const { return message; }

private:
    Outcome make(const ExportJob& job, const ExportOptions& options, QByteArray& bytes);
    Outcome read(const std::string& workFile);
    // Reads the work file and checks its table can be drawn at `scale`.
    Outcome readDrawable(const std::string& workFile, int scale);
    Outcome writeBytes(const std::string& output, const QByteArray& bytes);
    Outcome runBatch(const ExportOptions& options);
    Outcome commit(StagedOutputs& staged);
    static QString cannotWrite(const std::string& output, const FileError& error);
    Outcome fail(Outcome outcome, const QString& text);

    std::string dataFolder;
    EditorCore core{QString()};
    QString message;
};

} // namespace quelvara
