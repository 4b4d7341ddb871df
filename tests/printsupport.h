#pragma once

// What the printing tests share: the test print server's jobs, and what a printed PDF holds.

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QSizeF>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace printsupport {

// The queue scripts/print-server.sh makes, and where it keeps what it was sent.
inline const QString TestQueue = QStringLiteral("quelvara-prueba");
inline QString jobFolder() {
    return QStringLiteral(QUELVARA_PRINT_SERVER_DIR "/jobs");
}

inline QStringList jobs() {
    return QDir(jobFolder()).entryList({QStringLiteral("job-*.pdf")}, QDir::Files, QDir::Name);
}

// The job that arrives after `before` was listed, or empty after a few seconds.
inline QString nextJob(const QStringList& before) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
        for (const QString& job : jobs())
            if (!before.contains(job))
                return jobFolder() + QLatin1Char('/') + job;
        QTest::qWait(20);
    }
    return {};
}

// No job arrives for a while after `before` was listed.
inline bool noJobAfter(const QStringList& before) {
    QTest::qWait(500);
    return jobs() == before;
}

inline int copiesOf(const QString& job) {
    QFile file(QString(job).replace(QStringLiteral(".pdf"), QStringLiteral(".copies")));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toInt() : -1;
}

// An administration command against the test server ("cupsreject", "cupsaccept", ...).
inline bool administer(const QString& command, const QStringList& arguments) {
    QProcess process;
    process.start(command, arguments);
    return process.waitForFinished(10000) && process.exitCode() == 0;
}

inline QByteArray poppler(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QByteArray("(failed)");
    return process.readAllStandardOutput();
}

// What a printed PDF holds, as poppler's tools see it.
struct PdfFacts {
    int pages = 0;
    QSizeF pageSize; // points, as drawn: a page turned by its /Rotate is measured turned
    int fonts = 0;
    int embeddedFonts = 0;
    int images = 0;
};

inline PdfFacts pdfFacts(const QString& pdf) {
    PdfFacts facts;
    for (const QByteArray& line : poppler("pdfinfo", {pdf}).split('\n')) {
        if (line.startsWith("Pages:"))
            facts.pages = line.mid(6).trimmed().toInt();
        if (line.startsWith("Page size:")) {
            const QList<QByteArray> words = line.mid(10).simplified().split(' ');
            if (words.size() >= 3)
                facts.pageSize = QSizeF(words[0].toDouble(), words[2].toDouble());
        }
        if (line.startsWith("Page rot:") && line.mid(9).trimmed().toInt() % 180 != 0)
            facts.pageSize.transpose();
    }
    // Both tools print two heading lines.
    const QList<QByteArray> fonts = poppler("pdffonts", {pdf}).trimmed().split('\n').mid(2);
    facts.fonts = int(fonts.size());
    for (const QByteArray& font : fonts)
        facts.embeddedFonts += font.contains(" yes ") ? 1 : 0;
    const QByteArray images = poppler("pdfimages", {QStringLiteral("-list"), pdf}).trimmed();
    facts.images = int(images.split('\n').size()) - 2;
    return facts;
}

// A page rendered by pdftoppm at 150 dpi.
inline QImage renderedPage(const QString& pdf, int page = 1) {
    QTemporaryDir folder;
    const QString base = folder.filePath(QStringLiteral("page"));
    poppler("pdftoppm", {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-f"),
                         QString::number(page), QStringLiteral("-l"), QString::number(page),
                         QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base});
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The box around every pixel that is not near white.
inline QRect inkBox(const QImage& page) {
    QRect box;
    for (int y = 0; y < page.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x)
            if (qGray(line[x]) < 240)
                box |= QRect(x, y, 1, 1);
    }
    return box;
}

// Whether `printed` has its ink where `reference` has it, within 1 % of the page each way; a
// page that arrived portrait with the drawing turned is turned back first, either way.
inline bool sameInkBox(const QImage& printed, const QImage& reference, QString& seen) {
    const QRect wanted = inkBox(reference);
    const auto close = [&](const QImage& page) {
        const QRect box = inkBox(page);
        seen += QStringLiteral("%1,%2 %3x%4 on %5x%6 (wanted %7,%8 %9x%10 on %11x%12); ")
                    .arg(box.x())
                    .arg(box.y())
                    .arg(box.width())
                    .arg(box.height())
                    .arg(page.width())
                    .arg(page.height())
                    .arg(wanted.x())
                    .arg(wanted.y())
                    .arg(wanted.width())
                    .arg(wanted.height())
                    .arg(reference.width())
                    .arg(reference.height());
        if (page.size() != reference.size() || box.isEmpty())
            return false;
        const double dx = 0.01 * page.width(), dy = 0.01 * page.height();
        return std::abs(box.left() - wanted.left()) <= dx &&
               std::abs(box.right() - wanted.right()) <= dx &&
               std::abs(box.top() - wanted.top()) <= dy &&
               std::abs(box.bottom() - wanted.bottom()) <= dy;
    };
    if (printed.width() >= printed.height())
        return close(printed);
    return close(printed.transformed(QTransform().rotate(90))) ||
           close(printed.transformed(QTransform().rotate(-90)));
}

} // namespace printsupport
