#pragma once

#include "export/tablewriter.h"

namespace quelvara {

class Timetable;

// The cells' texts alone as comma-separated values (RFC 4180): UTF-8, a line per row ended by
// CR LF, a field quoted only when it holds a comma, a quote or a line break.
class CsvWriter : public TableWriter {
public:
    static QByteArray tableText(const Timetable& table);
    bool add(EditorCore& core, int scale) override;
    QByteArray finish() override { return text; }

private:
    QByteArray text;
};

} // namespace quelvara
