/*
 * Fills a timetable with a fixed example week: a heading row of days, a column of hours and the
 * subjects, with one row for the break. The texts sit in local arrays whose sizes must match
 * SampleColumns and SampleRows, and each cell is written through setCell.
 */
#include "tools/sampleweek.h"

#include "document/timetable.h"
#include "document/windows1252.h"

namespace quelvara {

namespace {

// Sets text, font, background and alignment together; the text is converted to the Windows-1252
// bytes that cells hold.
void setCell(Timetable& table, int column, int row, const char16_t* text, ColorRef back,
             int size = 11, bool bold = false, bool italic = false) {
    Cell& cell = table.cellAt(column, row);
    cell.text = encodeWindows1252(text);
    cell.format.backColor = back;
    cell.format.fontName = "Arial";
    cell.format.fontSize = static_cast<std::int16_t>(size);
    cell.format.bold = bold ? 1 : 0;
    cell.format.italic = italic ? 1 : 0;
    cell.alignment = AlignCenter;
}

} // namespace

// A school week, the kind of table a new user makes first.
void fillSampleWeek(Timetable& table) {
    const char16_t* days[] = {u"Hora", u"Lunes", u"Martes", u"Miércoles", u"Jueves", u"Viernes"};
    for (int c = 0; c < SampleColumns; ++c) {
        setCell(table, c, 0, days[c], SampleHeadingColor, 14, true);
    }
    const char16_t* hours[] = {u"9:00", u"10:00", u"11:00", u"11:30", u"12:30", u"13:30"};
    const char16_t* subjects[5][5] = {
        {u"Matemáticas", u"Lengua", u"Inglés", u"Matemáticas", u"Música"},
        {u"Lengua", u"Ciencias", u"Matemáticas", u"Plástica", u"Lengua"},
        {u"Música", u"Inglés", u"Ciencias", u"Matemáticas", u"Plástica"},
        {u"Inglés", u"Educación Física", u"Lengua", u"Ciencias", u"Inglés"},
        {u"Ciencias", u"Matemáticas", u"Educación Física", u"Lengua", u"Tutoría"},
    };
    for (int r = 1; r < SampleRows; ++r) {
        setCell(table, 0, r, hours[r - 1], SampleHourColor, 13, true, true);
        for (int c = 1; c < SampleColumns; ++c) {
            // Row 3 is the break and has no row in `subjects`, so the rows below it shift up by
            // one: row 2 reads subjects[1], row 4 reads subjects[2].
            const char16_t* subject = r == 3 ? u"Recreo" : subjects[r < 3 ? r - 1 : r - 2][c - 1];
            const bool pause = r == 3;
            setCell(table, c, r, subject, pause ? SampleBreakColor : White, pause ? 12 : 13, false,
                    pause);
        }
    }
}

} // namespace quelvara
