#include "export/workfileexporter.h"

#include "document/atomicfile.h"
#include "document/pathrules.h"
#include "document/workfileio.h"
#include "draw/croppedexport.h"

#include <QBuffer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace quelvara {

namespace {

bool endsWith(const QString& name, const char* ending) {
    return name.endsWith(QLatin1String(ending), Qt::CaseInsensitive);
}

QString fileErrorText(const FileError& error) {
    return QString::fromStdString(fileErrorMessage(error));
}

QByteArray pngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// One A4 landscape page, the table as large as fits, centred, its proportions kept.
QByteArray pdfBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(QPageLayout::Landscape);
    pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    pdf.setResolution(300);
    pdf.setTitle(QStringLiteral("Horario"));
    pdf.setCreator(QStringLiteral("Quelvara"));
    QPainter painter(&pdf);
    const QRect page = painter.viewport();
    const QSize fitted = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(), fitted);
    target.moveCenter(page.center());
    painter.drawImage(target, image);
    painter.end();
    return bytes;
}

} // namespace

bool WorkFileExporter::knownOutput(const QString& output) {
    return endsWith(output, ".bmp") || endsWith(output, ".png") || endsWith(output, ".pdf");
}

WorkFileExporter::Outcome WorkFileExporter::fail(Outcome outcome, const QString& text) {
    message = text;
    return outcome;
}

WorkFileExporter::Outcome WorkFileExporter::read(const QString& workFile) {
    const std::string path = QFile::encodeName(workFile).toStdString();
    if (!QFile::exists(workFile))
        return fail(Missing, QStringLiteral("no existe el fichero de trabajo %1").arg(workFile));
    switch (loadWorkFile(path, core.timetable())) {
    case WorkFileRead::Read:
        break;
    case WorkFileRead::Unreadable:
        return fail(Refused, QStringLiteral("no se puede leer %1").arg(workFile));
    case WorkFileRead::NoRecord:
    case WorkFileRead::BadCounts:
        return fail(Refused, QStringLiteral("%1 no es un fichero de trabajo válido").arg(workFile));
    }
    core.showReadTable();
    return Written;
}

WorkFileExporter::Outcome WorkFileExporter::write(const QString& output) {
    if (endsWith(output, ".bmp"))
        return written(output, exportCroppedBitmap(core.tableRenderer(), core.timetable(), output));
    QImage cropped;
    const FileError rendered = renderCroppedTable(core.tableRenderer(), core.timetable(), cropped);
    if (!rendered.ok())
        return written(output, rendered);
    const QByteArray bytes = endsWith(output, ".png") ? pngBytes(cropped) : pdfBytes(cropped);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    return written(output,
                   writeFileAtomically(QFile::encodeName(output).toStdString(),
                                       {data, std::size_t(bytes.size())}, ReadOnlyTarget::Refuse));
}

WorkFileExporter::Outcome WorkFileExporter::written(const QString& output, const FileError& error) {
    if (error.ok())
        return Written;
    return fail(WriteFailed,
                QStringLiteral("no se pudo escribir %1: %2").arg(output, fileErrorText(error)));
}

} // namespace quelvara
