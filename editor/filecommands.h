#pragma once

#include "editor/commandresult.h"

#include <QString>
#include <string>

namespace quelvara {

class EditorCore;

// "Leer", "Grabar" and "Exportar a Bitmap Cortado" once the window has asked for the work name
// (and, for "Grabar" over an existing file, whether to overwrite it).
class FileCommands {
public:
    explicit FileCommands(EditorCore& core);

    std::string workFilePath() const; // in the file system's encoding
    bool workFileExists() const;

    CommandResult readWorkFile();
    CommandResult saveWorkFile();
    CommandResult exportBitmap();

    // Asked by the window before "Grabar" replaces an existing file.
    static QString overwriteQuestion();

private:
    QString workNameText() const;
    QString workFileMessage(const char* outcome) const;

    EditorCore& core;
};

} // namespace quelvara
