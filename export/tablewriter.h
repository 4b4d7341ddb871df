#pragma once

#include <QByteArray>
#include <QString>

namespace quelvara {

class EditorCore;

// One output file in the making, from the tables of one or more work files.
class TableWriter {
public:
    virtual ~TableWriter() = default;
    // The work name of the table the next add() draws, for formats that name their tables.
    virtual void nameNext(const QString&) {}
    // Draws the table `core` has just read, at `scale`; false when memory runs out.
    virtual bool add(EditorCore& core, int scale) = 0;
    // The bytes of the whole file.
    virtual QByteArray finish() = 0;
};

} // namespace quelvara
