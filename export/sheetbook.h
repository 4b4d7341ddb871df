#pragma once

#include "export/sheetformats.h"
#include "export/sheetnames.h"
#include "export/tablewriter.h"

#include <memory>

struct lxw_workbook;

namespace quelvara {

class Timetable;

// An xlsx workbook in memory, one sheet per table named by its work name: every cell's text
// and look, the columns as wide and the rows as high as the cells' rectangles, the grid's
// lines as borders. `title` is the workbook's title.
class SheetBook : public TableWriter {
public:
    // The widest column and highest row a sheet holds: 255 characters, 409 points.
    static constexpr int MaxColumnPixels = 1790;
    static constexpr int MaxRowPixels = 545;

    explicit SheetBook(const QString& title = QStringLiteral("Horario"));
    ~SheetBook() override;
    SheetBook(const SheetBook&) = delete;
    SheetBook& operator=(const SheetBook&) = delete;

    bool addTable(const Timetable& table, const QString& name);
    void nameNext(const QString& name) override { nextName = name; }
    bool add(EditorCore& core, int scale) override;
    // The workbook's bytes; empty when it could not be made.
    QByteArray finish() override;

private:
    QByteArray bytes;
    QString title;
    QString nextName;
    int file = -1; // the memory file the library writes the workbook to
    lxw_workbook* book = nullptr;
    std::unique_ptr<SheetFormats> formats;
    SheetNames names;
};

} // namespace quelvara
