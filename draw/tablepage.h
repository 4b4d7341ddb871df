#pragma once

#include "files/fileerror.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QRect>

class QPageSize;
class QPainter;

namespace quelvara {

class TableRenderer;
class Timetable;

// The margin a table keeps from the paper's edge, unless the printer needs more.
inline constexpr double TablePageMargin = 10; // millimetres

// The page every table is printed on, in a PDF or on paper: `paper` turned landscape, with
// TablePageMargin or the printer's `minimum` margins where those are wider.
QPageLayout tablePageLayout(const QPageSize& paper, const QMarginsF& minimum = {});

// Draws the table on the renderer's cleared bitmap, with the export's limits and errors; `crop`
// is then what a page shows of it.
FileError drawTableForPage(TableRenderer& renderer, const Timetable& table, QRect& crop);

// Paints `crop` of what the renderer last drew into the painter's viewport, as large as it
// fits, its proportions kept and centred: lines, fills and text, never the bitmap's pixels.
void paintTablePage(QPainter& painter, const TableRenderer& renderer, const QRect& crop);

} // namespace quelvara
