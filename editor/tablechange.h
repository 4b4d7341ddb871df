#pragma once

#include <QPoint>
#include <vector>

namespace quelvara {

// What a command, an undo or a redo changed in the table, so that the picture, the screen
// reader's table and the kept copy can follow without working it out themselves.
struct TableChange {
    enum Kind {
        Cells, // the content of `cells`
        Lines, // the line colour or thickness
        Table, // the whole table replaced, or none left
    };
    Kind kind = Cells;
    std::vector<QPoint> cells;
};

} // namespace quelvara
