/*
 * Encodes the core's table as a work file; the scale plays no part, and a second add() would
 * replace the first table's bytes.
 */
#include "export/workfilewriter.h"

#include "document/workfile.h"
#include "editor/editorcore.h"

namespace quelvara {

bool WorkFileWriter::add(EditorCore& core, int) {
    const std::vector<std::uint8_t> encoded = encodeWorkFile(core.timetable());
    bytes = QByteArray(reinterpret_cast<const char*>(encoded.data()), qsizetype(encoded.size()));
    return true;
}

} // namespace quelvara
