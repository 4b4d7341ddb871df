/*
 * Turns a table into CSV bytes row by row, each text converted to UTF-8 before it is checked for
 * characters that need quotes.
 */
#include "export/csvwriter.h"

#include "document/timetable.h"
#include "editor/editorcore.h"
#include "export/utf8text.h"

namespace quelvara {

namespace {

void appendField(QByteArray& text, const std::string& stored) {
    const QByteArray field = QByteArray::fromStdString(utf8Of(stored));
    if (!field.contains(',') && !field.contains('"') && !field.contains('\r') &&
        !field.contains('\n')) {
        text += field;
        return;
    }
    text += '"';
    for (const char c : field) {
        // A quote inside the field is written twice: a"b becomes "a""b".
        if (c == '"')
            text += '"';
        text += c;
    }
    text += '"';
}

} // namespace

QByteArray CsvWriter::tableText(const Timetable& table) {
    QByteArray text;
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int column = 0; column < table.columnCount(); ++column) {
            if (column > 0)
                text += ',';
            appendField(text, table.cellAt(column, row).text);
        }
        text += "\r\n";
    }
    return text;
}

// Each call replaces the text, so finish() returns the table of the last call; the scale has no
// effect here.
bool CsvWriter::add(EditorCore& core, int) {
    text = tableText(core.timetable());
    return true;
}

} // namespace quelvara
