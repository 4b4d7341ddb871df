#include "export/sheettables.h"

#include "document/windows1252.h"

namespace quelvara {

namespace {

// Nearly every cell is ASCII and Latin-1 letters, which UTF-8 and the code page hold alike: such
// a text goes straight across. False for any other text, which takes the general way.
bool latin1Bytes(std::string_view text, std::string& bytes) {
    bytes.resize(text.size());
    std::size_t out = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            bytes[out++] = char(lead);
            continue;
        }
        if (i + 1 == text.size())
            return false;
        const auto next = static_cast<unsigned char>(text[++i]);
        const unsigned point = ((lead & 0x1Fu) << 6) | (next & 0x3Fu);
        // From U+00A0: the C1 controls below it are not all the code page's own bytes.
        if ((lead & 0xE0) != 0xC0 || (next & 0xC0) != 0x80 || point < 0xA0 || point > 0xFF)
            return false;
        bytes[out++] = char(point);
    }
    bytes.resize(out);
    return true;
}

QString where(const std::string& sheet, int column, int row) {
    return QStringLiteral("hoja «%1», celda %2: ")
        .arg(QString::fromStdString(sheet), SheetTables::cellName(column, row));
}

} // namespace

void SheetTables::setText(Cell& cell, std::string_view text, const std::string& sheet, int column,
                          int row) {
    std::string bytes;
    if (!latin1Bytes(text, bytes)) {
        const QString given = QString::fromUtf8(text.data(), qsizetype(text.size()));
        const std::u16string wide = given.toStdU16String();
        bytes = encodeWindows1252(wide);
        if (std::u16string_view(decodeWindows1252(bytes)) != std::u16string_view(wide))
            warnings << where(sheet, column, row) +
                            QStringLiteral("«%1» tiene letras que un horario no puede guardar; "
                                           "se guardan como «?»")
                                .arg(given);
    }
    if (bytes.size() > CellTextMax)
        warnings << where(sheet, column, row) +
                        QStringLiteral("el texto tiene %1 caracteres y se corta a %2")
                            .arg(bytes.size())
                            .arg(CellTextMax);
    cell.text = cutCellText(std::move(bytes));
}

QString SheetTables::cellName(int column, int row) {
    QString letters;
    for (int rest = column + 1; rest > 0; rest = (rest - 1) / 26)
        letters.prepend(QChar(u'A' + (rest - 1) % 26));
    return letters + QString::number(row + 1);
}

} // namespace quelvara
