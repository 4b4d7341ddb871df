#include "editor/editorcore.h"

#include <QDir>
#include <QFile>

namespace quelvara {

EditorCore::EditorCore(QString folder)
    : folder(std::move(folder)), keeper(QFile::encodeName(this->folder).toStdString()) {}

void EditorCore::attachDrawingArea(DrawTarget target) {
    area = std::move(target);
    surface.attachTarget(area);
    surface.setColors(Black, White);
    surface.clearTarget(DefaultColor);
}

CommandResult EditorCore::newTable(int columns, int rows) {
    renderer.newTableBitmap();
    renderer.clearTableBitmap();
    tablePresent = true;
    table.createTimetable(columns, rows, table.lineColor, table.lineThickness);
    renderer.drawEmptyGrid(table);
    showTable();
    tableChanged();
    return {sizeCaption(), std::nullopt, true};
}

void EditorCore::showReadTable() {
    tablePresent = true;
    renderer.newTableBitmap();
    renderer.clearTableBitmap();
    renderer.renderTable(table);
    showTable();
}

void EditorCore::showTable() {
    renderer.showTable(area);
}

void EditorCore::tableChanged() {
    if (tablePresent)
        keeper.tableChanged(table);
}

void EditorCore::tableReadOrSaved() {
    keeper.tableReadOrSaved(table);
}

void EditorCore::whenCopyIsLost(std::function<void(const QString& message)> show) {
    keeper.whenCopyIsLost([show = std::move(show), text = copyLostMessage()] { show(text); });
}

QString EditorCore::copyLostMessage() const {
    const QString where = folder.isEmpty() ? QDir::currentPath() : folder;
    return QStringLiteral("No se puede guardar la copia de la tabla sin grabar en la carpeta\n%1\n"
                          "Los cambios que no se graben se perderán al salir.")
        .arg(QDir::toNativeSeparators(where));
}

QString EditorCore::sizeCaption() const {
    return QStringLiteral("Ancho : %1 Alto : %2 filas : %3 columnas : %4")
        .arg(table.cellWidth())
        .arg(table.cellHeight())
        .arg(table.rowCount())
        .arg(table.columnCount());
}

} // namespace quelvara
