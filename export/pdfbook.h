#pragma once

#include "export/tablewriter.h"
#include "files/fileerror.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <memory>

namespace quelvara {

class TableRenderer;
class Timetable;

// A PDF in memory, one A4 landscape page per table, each fitted and centred; `title` is what
// a viewer shows in its title bar.
class PdfBook : public TableWriter {
public:
    explicit PdfBook(const QString& title = QStringLiteral("Horario"));
    // The table as the cropped export draws it, drawn once on the cleared table bitmap.
    FileError addPage(TableRenderer& renderer, const Timetable& table);
    bool add(EditorCore& core, int scale) override;
    // Ends the document.
    QByteArray finish() override;

private:
    QByteArray bytes;
    QBuffer buffer{&bytes};
    std::unique_ptr<QPdfWriter> writer;
    QPainter painter;
    int pages = 0;
};

} // namespace quelvara
