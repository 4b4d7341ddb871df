#include "editor/editorcore.h"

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

QString EditorCore::sizeCaption() const {
    return QStringLiteral("Ancho : %1 Alto : %2 filas : %3 columnas : %4")
        .arg(table.cellWidth())
        .arg(table.cellHeight())
        .arg(table.rowCount())
        .arg(table.columnCount());
}

} // namespace quelvara
