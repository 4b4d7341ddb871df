#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <span>
#include <string>

namespace quelvara {

class TableWriter;

// The scales a PNG may be painted at.
inline constexpr int MinScale = 1;
inline constexpr int MaxScale = 8;

// What the exporter can write. Parsing, writing and the usage text all read this one table.
struct OutputFormat {
    const char* name;  // "png": the file ending after its dot, and the value of --format
    bool scales;       // takes --scale
    bool severalToOne; // several work files may go to one file
    const char* usage; // what the file holds, for the usage text
    // A writer for one file; `title` names the file's contents where the format keeps a title.
    std::unique_ptr<TableWriter> (*writer)(const QString& title);
    bool replacesReadOnly = false; // a read-only file of that name is replaced, as Grabar does
};

std::span<const OutputFormat> outputFormats();

// The format of a file by its ending, in any case; null when none has it.
const OutputFormat* formatOfFile(const std::string& name);

// The format --format names; null when none has that name.
const OutputFormat* formatNamed(const QString& name);

// The names of the formats, or of those with `only` set ("png" for &OutputFormat::scales).
QStringList formatNames(bool OutputFormat::*only = nullptr);

} // namespace quelvara
