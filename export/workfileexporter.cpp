#include "export/workfileexporter.h"

#include "document/atomicfile.h"
#include "document/workfileio.h"
#include "draw/bmpwriter.h"
#include "draw/croppedexport.h"
#include "draw/tablerenderer.h"
#include "export/pdfbook.h"

#include <QBuffer>
#include <QPainter>
#include <sys/stat.h>

namespace quelvara {

namespace {

QByteArray pngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray bmpBytes(const QImage& image) {
    const std::vector<std::uint8_t> bytes = encodeBmp24(image);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

bool exists(const std::string& path) {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

// The exported size the last cell's stored rectangle gives, at `scale`, in 64 bits: a stored
// rectangle can be anything.
bool drawableAt(const Timetable& table, int scale, long long& width, long long& height) {
    const Cell& last = table.cellAt(table.columnCount() - 1, table.rowCount() - 1);
    width = (static_cast<long long>(last.right) + 2) * scale;
    height = (static_cast<long long>(last.bottom) + 2) * scale;
    return width >= 1 && width <= MaxExportSide && height >= 1 && height <= MaxExportSide;
}

// Scale 1 is the bitmap itself; a larger scale paints the same drawing again, at that scale.
FileError tablePicture(TableRenderer& renderer, const Timetable& table, int scale,
                       QImage& picture) {
    if (scale == 1)
        return renderCroppedTable(renderer, table, picture);
    QRect crop;
    if (const FileError rendered = renderForExport(renderer, table, crop); !rendered.ok())
        return rendered;
    picture = QImage(crop.size() * scale, QImage::Format_RGB32);
    if (picture.isNull()) // out of memory
        return fileError(ErrPathAccess);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    renderer.paintBitmapContent(painter, crop, scale);
    return {};
}

} // namespace

WorkFileExporter::Outcome WorkFileExporter::run(const ExportOptions& options) {
    if (options.kind != OutputKind::Pdf) {
        const std::string& input = options.inputs.front();
        const Outcome drawable = readDrawable(input, options.scale);
        if (drawable != Done)
            return drawable;
        core.showReadTable(); // the export draws over what "Leer" drew
        QImage picture;
        if (!tablePicture(core.tableRenderer(), core.timetable(), options.scale, picture).ok())
            return fail(Refused,
                        QStringLiteral("no hay memoria para dibujar %1").arg(shownName(input)));
        return writeBytes(options.output,
                          options.kind == OutputKind::Png ? pngBytes(picture) : bmpBytes(picture));
    }
    PdfBook book;
    for (const std::string& input : options.inputs) {
        const Outcome drawable = readDrawable(input, 1);
        if (drawable != Done)
            return drawable;
        if (!book.addPage(core.tableRenderer(), core.timetable()).ok())
            return fail(Refused,
                        QStringLiteral("no hay memoria para dibujar %1").arg(shownName(input)));
    }
    return writeBytes(options.output, book.finish());
}

WorkFileExporter::Outcome WorkFileExporter::read(const std::string& workFile) {
    const QString name = shownName(workFile);
    if (!exists(workFile))
        return fail(Missing, QStringLiteral("no existe el fichero de trabajo %1").arg(name));
    switch (loadWorkFile(workFile, core.timetable())) {
    case WorkFileRead::Read:
        break;
    case WorkFileRead::Unreadable:
        return fail(Refused, QStringLiteral("no se puede leer %1").arg(name));
    case WorkFileRead::NoRecord:
    case WorkFileRead::BadCounts:
        return fail(Refused, QStringLiteral("%1 no es un fichero de trabajo válido").arg(name));
    }
    return Done;
}

WorkFileExporter::Outcome WorkFileExporter::readDrawable(const std::string& workFile, int scale) {
    const Outcome outcome = read(workFile);
    if (outcome != Done)
        return outcome;
    long long width = 0;
    long long height = 0;
    if (!drawableAt(core.timetable(), scale, width, height))
        return undrawable(workFile, width, height);
    return Done;
}

WorkFileExporter::Outcome WorkFileExporter::undrawable(const std::string& workFile, long long width,
                                                       long long height) {
    return fail(Refused, QStringLiteral("no se puede dibujar %1: la tabla mediría %2 × %3 "
                                        "píxeles, y se admiten de 1 a %4 de lado")
                             .arg(shownName(workFile))
                             .arg(width)
                             .arg(height)
                             .arg(MaxExportSide));
}

WorkFileExporter::Outcome WorkFileExporter::writeBytes(const std::string& output,
                                                       const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    const FileError error =
        writeFileAtomically(output, {data, std::size_t(bytes.size())}, ReadOnlyTarget::Refuse);
    if (error.ok())
        return Done;
    return fail(WriteFailed,
                QStringLiteral("no se pudo escribir %1: %2")
                    .arg(shownName(output), QString::fromStdString(fileErrorMessage(error))));
}

WorkFileExporter::Outcome WorkFileExporter::fail(Outcome outcome, const QString& text) {
    message = text;
    return outcome;
}

} // namespace quelvara
