/*
 * Ties each format's name to its rules and its writer. The lookups by file ending and by --format
 * value return pointers into one constant table, so they stay valid for the whole run. Each writer
 * function makes a fresh writer, which the caller owns.
 */
#include "export/outputformats.h"

#include "export/csvwriter.h"
#include "export/pdfbook.h"
#include "export/picturewriter.h"
#include "export/sheetbook.h"
#include "export/workfilewriter.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace quelvara {

namespace {

std::unique_ptr<TableWriter> bmpWriter(const QString&) {
    return std::make_unique<PictureWriter>(PictureWriter::Bmp);
}

std::unique_ptr<TableWriter> pngWriter(const QString&) {
    return std::make_unique<PictureWriter>(PictureWriter::Png);
}

std::unique_ptr<TableWriter> pdfWriter(const QString& title) {
    return std::make_unique<PdfBook>(title);
}

std::unique_ptr<TableWriter> xlsxWriter(const QString& title) {
    return std::make_unique<SheetBook>(title);
}

std::unique_ptr<TableWriter> csvWriter(const QString&) {
    return std::make_unique<CsvWriter>();
}

std::unique_ptr<TableWriter> logWriter(const QString&) {
    return std::make_unique<WorkFileWriter>();
}

// The names stay in lower case, as endsWith lowers only the file's letters. The array's count must
// match the rows: a larger one would add a row whose null name breaks the lookups. Rows that leave
// out replacesReadOnly get false.
constexpr std::array<OutputFormat, 6> Formats{{
    {"bmp", false, false, "el mismo mapa de bits de 24 bits que \"Exportar a Bitmap Cortado\"",
     bmpWriter},
    {"png", true, false, "los mismos píxeles en PNG, o N veces más por lado con --scale N",
     pngWriter},
    {"pdf", false, true,
     "una página A4 apaisada por fichero, en el orden dado, con el horario\n"
     "ajustado y centrado, en trazos y texto con sus letras, para imprimir",
     pdfWriter},
    {"xlsx", false, true,
     "un libro de cálculo, una hoja por fichero con su nombre: los textos,\n"
     "colores, letras, estilos, alineación, anchos, altos y líneas",
     xlsxWriter},
    {"csv", false, false, "los textos solos, en UTF-8, separados por comas", csvWriter},
    {"log", false, false, "un fichero de trabajo, escrito como lo escribe \"Grabar\"", logWriter,
     true},
}};

bool endsWith(const std::string& name, const std::string& ending) {
    // Tested first, since with a shorter name the comparison would start before the name's first
    // byte.
    if (name.size() < ending.size())
        return false;
    return std::equal(ending.begin(), ending.end(), name.end() - std::ptrdiff_t(ending.size()),
                      [](char wanted, char given) {
                          return std::tolower(static_cast<unsigned char>(given)) == wanted;
                      });
}

} // namespace

std::span<const OutputFormat> outputFormats() {
    return Formats;
}

const OutputFormat* formatOfFile(const std::string& name) {
    for (const OutputFormat& format : Formats)
        if (endsWith(name, std::string(".") + format.name))
            return &format;
    return nullptr;
}

// Case counts here: "PDF" finds nothing, while formatOfFile takes "a.PDF".
const OutputFormat* formatNamed(const QString& name) {
    for (const OutputFormat& format : Formats)
        if (name == QLatin1String(format.name))
            return &format;
    return nullptr;
}

// A null `only` keeps every row; &OutputFormat::severalToOne keeps pdf and xlsx, in table order.
QStringList formatNames(bool OutputFormat::*only) {
    QStringList names;
    for (const OutputFormat& format : Formats)
        if (!only || format.*only)
            names << QLatin1String(format.name);
    return names;
}

} // namespace quelvara
