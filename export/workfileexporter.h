#pragma once

#include "editor/editorcore.h"
#include "export/exportoptions.h"
#include "export/forkedjobs.h"
#include "export/sheetinputs.h"
#include "files/atomicfile.h"
#include "files/filesystem.h"

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

namespace quelvara {

class StagedOutputs;
class TableWriter;
struct FileError;

// Turns work files into the picture "Exportar a Bitmap Cortado" makes right after "Leer" of
// each, through the same editor core, with no window. Nothing is put in place before every
// input is read, drawn and written, so one bad input or output changes no file. A work file named
// without a folder that the current folder lacks is looked for in `dataFolder` (ending in "/", or
// empty); a name is also found with ".log" appended, as the editor's file name prompt makes it.
// The folder of a -d batch is made when it is missing, and removed again when nothing could be
// written.
class WorkFileExporter {
public:
    enum Outcome {
        Done = 0,
        BadArguments = 2,
        Missing = 3,
        Refused = 4,
        WriteFailed = 5,
        PrintFailed = 6
    };

    // Every file is looked at, read and written through `files`, which outlives the exporter.
    explicit WorkFileExporter(std::string dataFolder, FileSystem& files = systemFileSystem());
    Outcome run(const ExportOptions& options);
    // On anything but Done, why.
    const QString& error() const { return message; }
    // What reading spreadsheets changed on the way (texts cut, characters a table cannot hold).
    const QStringList& warnings() const { return sheets.warnings; }

    // Reads the work file and checks its table can be drawn at `scale`.
    Outcome readDrawable(const std::string& workFile, int scale);
    // The table the last read put there.
    const Timetable& timetable() const { return core.timetable(); }

private:
    Outcome make(const ExportJob& job, const ExportOptions& options, QByteArray& bytes);
    template <typename Write> Outcome inOutputFolder(const ExportOptions& options, Write write);
    static ReadOnlyTarget readOnlyRule(const ExportOptions& options);
    Outcome makeFolder(const std::string& folder, bool& made);
    std::string locate(const std::string& workFile) const;
    bool exists(const std::string& path) const;
    bool isFolder(const std::string& path) const;
    Outcome read(const std::string& workFile);
    Outcome checkDrawable(const QString& shown, int scale);
    // Adds the tables a job takes from a spreadsheet input.
    Outcome addSheets(const ExportJob& job, const std::string& input, TableWriter& writer,
                      int scale);
    Outcome writeBytes(const std::string& output, const QByteArray& bytes, ReadOnlyTarget readOnly);
    Outcome runBatch(const ExportOptions& options);
    Outcome commit(StagedOutputs& staged);
    static QString cannotWrite(const std::string& output, const FileError& error);
    Outcome fail(Outcome outcome, const QString& text);

    std::string dataFolder;
    FileSystem& files;
    EditorCore core;
    SheetInputs sheets{files};
    QString message;
};

} // namespace quelvara
