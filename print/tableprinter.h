#pragma once

#include "draw/drawsurface.h"
#include "draw/tablerenderer.h"

#include <QPainter>
#include <QString>

class QPrinter;

namespace quelvara {

class Timetable;

// Prints tables on a printer of the toolkit, one page each, as the PDF export lays them out,
// drawn with a renderer of its own so the editor's table bitmap stays as it is. The job reaches
// the print system (or the file) when `finish` ends it; the toolkit cannot take back pages
// once the first has begun, so check the tables first.
class TablePrinter {
public:
    explicit TablePrinter(QPrinter& printer);

    // Landscape with the table page's margins on the paper chosen (A4 when none is).
    static void preparePage(QPrinter& printer);

    // False when the table cannot be drawn or the printer or file cannot be opened; then
    // `problem` says why.
    bool addTable(const Timetable& table);
    // Hands the job over; false when it was refused, with `problem` saying why.
    bool finish();
    // What went wrong, for a message that names the printer or file first.
    const QString& problem() const { return reason; }
    // "la impresora X" or "el fichero Y": where the job goes, for messages.
    static QString destination(const QPrinter& printer);

private:
    bool startPage();
    bool begin();
    bool fail(const QString& text);

    QPrinter& printer;
    DrawSurface surface;
    TableRenderer renderer{surface};
    QPainter painter;
    int pages = 0;
    QString reason;
};

} // namespace quelvara
