#include "export/sheettables.h"

#include "document/windows1252.h"

namespace quelvara {

void SheetTables::setText(Cell& cell, std::string_view text, const std::string& sheet, int column,
                          int row) {
    const QString given = QString::fromUtf8(text.data(), qsizetype(text.size()));
    const std::u16string wide = given.toStdU16String();
    std::string bytes = encodeWindows1252(wide);
    const QString where = QStringLiteral("hoja «%1», celda %2: ")
                              .arg(QString::fromStdString(sheet), cellName(column, row));
    if (std::u16string_view(decodeWindows1252(bytes)) != std::u16string_view(wide))
        warnings << where + QStringLiteral("«%1» tiene letras que un horario no puede guardar; se "
                                           "guardan como «?»")
                                .arg(given);
    if (bytes.size() > CellTextMax)
        warnings << where + QStringLiteral("el texto tiene %1 caracteres y se corta a %2")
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
