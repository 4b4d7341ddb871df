/*
 * Reads, saves and exports the core's table under its work name, and turns each outcome into a
 * caption or message for the window. Without a work name the three commands return an empty result
 * and do nothing. Reading and saving tell the core on success that table and file agree; exporting
 * does not, so an exported table still counts as unsaved.
 */
#include "editor/filecommands.h"

#include "document/pathrules.h"
#include "document/workfileio.h"
#include "draw/croppedexport.h"
#include "editor/editorcore.h"

#include <QFile>

namespace quelvara {

namespace {

QString errorText(const FileError& error) {
    return QString::fromStdString(fileErrorMessage(error));
}

const char* readFailure(WorkFileRead outcome) {
    return outcome == WorkFileRead::Unreadable ? "No se puede leer ..."
                                               : "No es un fichero de trabajo valido ...";
}

} // namespace

FileCommands::FileCommands(EditorCore& core) : core(core) {}

// The qualifier is needed because the member hides the free function of the same name.
std::string FileCommands::workFilePath() const {
    return quelvara::workFilePath(QFile::encodeName(core.programFolder()).toStdString(),
                                  core.workName());
}

bool FileCommands::workFileExists() const {
    return quelvara::workFileExists(core.fileSystem(), workFilePath());
}

QString FileCommands::overwriteQuestion() {
    return QStringLiteral("Fichero Existe ...\r\nSobrescribir ?");
}

QString FileCommands::workNameText() const {
    return QString::fromStdString(core.workName());
}

QString FileCommands::workFileMessage(const char* outcome) const {
    return QStringLiteral("Fichero de trabajo : \r\n") + workNameText() + QStringLiteral("\r\n") +
           QString::fromUtf8(outcome);
}

CommandResult FileCommands::readWorkFile() {
    if (core.workName().empty()) {
        return {};
    }
    if (!workFileExists()) {
        return {std::nullopt, workFileMessage("No Existe ..."), false};
    }
    // Copied first because loading writes straight into the core's table, and undo needs the old
    // content.
    Timetable before = core.timetable();
    const WorkFileRead outcome = loadWorkFile(core.fileSystem(), workFilePath(), core.timetable());
    if (outcome != WorkFileRead::Read) {
        return {std::nullopt, workFileMessage(readFailure(outcome)), false};
    }
    // Comes before tableReplaced, whose report compares the table with what was last read or
    // saved; in the other order a table just read could be kept as unsaved.
    core.tableReadOrSaved();
    core.tableReplaced(std::move(before), core.hasTable());
    return {core.sizeCaption(), std::nullopt, true};
}

// Does not ask before replacing an existing file; workFileExists and overwriteQuestion let the
// caller do that first.
CommandResult FileCommands::saveWorkFile() {
    if (!core.hasTable() || core.workName().empty()) {
        return {};
    }
    const FileError error =
        quelvara::saveWorkFile(core.fileSystem(), workFilePath(), core.timetable());
    if (!error.ok()) {
        return {std::nullopt, errorText(error), false};
    }
    // Reached only after a successful write, so a failed save leaves the table counted as unsaved.
    core.tableReadOrSaved();
    return {};
}

CommandResult FileCommands::exportBitmap() {
    if (!core.hasTable() || core.workName().empty()) {
        return {};
    }
    // Relative: the bitmap goes to the working folder.
    const QString fileName = workNameText() + QStringLiteral(".bmp");
    const FileError error =
        exportCroppedBitmap(core.fileSystem(), core.tableRenderer(), core.timetable(), fileName);
    if (!error.ok()) {
        return {std::nullopt, errorText(error), false};
    }
    return {std::nullopt, QStringLiteral("Exportado a bitmap cortado .."), false};
}

} // namespace quelvara
