#pragma once

#include "export/tablewriter.h"

namespace quelvara {

// The table as a work file, the very bytes "Grabar" writes for it.
class WorkFileWriter : public TableWriter {
public:
    bool add(EditorCore& core, int scale) override;
    QByteArray finish() override { return bytes; }

private:
    QByteArray bytes;
};

} // namespace quelvara
