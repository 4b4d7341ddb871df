// Writes a sample week as a work file, for the README's screenshots:
//   quelvara-sample PATH.log

#include "document/timetable.h"
#include "document/windows1252.h"
#include "document/workfileio.h"

#include <cstdio>
#include <string>

using namespace quelvara;

namespace {

constexpr ColorRef Heading = rgb(180, 206, 240);
constexpr ColorRef Break = rgb(255, 236, 170);

void setCell(Timetable& table, int column, int row, const char16_t* text, ColorRef back,
             bool bold = false) {
    Cell& cell = table.cellAt(column, row);
    cell.text = encodeWindows1252(text);
    cell.format.backColor = back;
    cell.format.fontName = "Arial";
    cell.format.fontSize = 11;
    cell.format.bold = bold ? 1 : 0;
    cell.alignment = AlignCenter;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Uso: quelvara-sample FICHERO.log\n");
        return 2;
    }
    Timetable table;
    table.createTimetable(6, 7, rgb(40, 60, 110), 2);
    const char16_t* days[] = {u"Hora", u"Lunes", u"Martes", u"Miércoles", u"Jueves", u"Viernes"};
    const char16_t* hours[] = {u"9:00", u"10:00", u"11:00", u"11:30", u"12:30", u"13:30"};
    const char16_t* lessons[6][5] = {
        {u"Matemáticas", u"Lengua", u"Inglés", u"Matemáticas", u"Ciencias"},
        {u"Lengua", u"Matemáticas", u"Música", u"Lengua", u"Inglés"},
        {u"Recreo", u"Recreo", u"Recreo", u"Recreo", u"Recreo"},
        {u"Ciencias", u"Educación física", u"Lengua", u"Plástica", u"Matemáticas"},
        {u"Inglés", u"Historia", u"Matemáticas", u"Educación física", u"Tutoría"},
        {u"Biblioteca", u"Ciencias", u"Historia", u"Inglés", u"Lengua"},
    };
    for (int c = 0; c < 6; ++c)
        setCell(table, c, 0, days[c], Heading, true);
    for (int r = 0; r < 6; ++r) {
        setCell(table, 0, r + 1, hours[r], Heading, true);
        for (int c = 0; c < 5; ++c)
            setCell(table, c + 1, r + 1, lessons[r][c], r == 2 ? Break : White);
    }
    const FileError error = saveWorkFile(argv[1], table);
    if (!error.ok()) {
        std::fprintf(stderr, "quelvara-sample: %s\n", fileErrorMessage(error).c_str());
        return 5;
    }
    return 0;
}
