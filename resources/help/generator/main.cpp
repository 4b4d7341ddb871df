// Builds the help viewer's embedded images: the ten pages from their sources with pictures of
// the editor's own widgets, the menu images and the icon.
// Usage: helpgen PAGE_SOURCE_FOLDER OUTPUT_FOLDER   (run with QT_QPA_PLATFORM=offscreen)

#include "draw/fontsetup.h"
#include "menuimages.h"
#include "pagecomposer.h"
#include "pagesource.h"
#include "pictures.h"
#include "startup/startup.h"
#include "startup/toolkitarguments.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <cstdio>

using namespace quelvara;

namespace {

bool save(const QImage& image, const QDir& folder, int number) {
    const QString path = folder.filePath(QStringLiteral("%1.png").arg(number));
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "helpgen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// The background the menu paints behind its item images, so the 24-bit images blend in.
QColor menuBackground() {
    QMenu menu;
    menu.addAction(QStringLiteral("Anterior"));
    menu.ensurePolished();
    menu.adjustSize();
    const QImage shown = menu.grab().toImage();
    return shown.pixelColor(shown.width() / 2, shown.height() - 3);
}

bool writeMenuImages(const QDir& out) {
    const QColor background = menuBackground();
    return save(drawCurvedArrow(true, background), out, 301) &&
           save(drawCurvedArrow(false, background), out, 302) &&
           save(drawEndArrow(true, background), out, 303) &&
           save(drawEndArrow(false, background), out, 304) && save(drawHelpIcon(), out, 101);
}

bool writePage(const QDir& sources, const QDir& out, int number,
               const QHash<QString, QImage>& pictures) {
    const QString path =
        sources.filePath(QStringLiteral("pagina%1.txt").arg(number, 2, 10, QLatin1Char('0')));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "helpgen: cannot read %s\n", qPrintable(path));
        return false;
    }
    const PageSource source = parsePageSource(QString::fromUtf8(file.readAll()));
    for (const QString& error : source.errors) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(error));
    }
    const ComposedPage page = composePage(source, pictures, number);
    for (const QString& name : page.missing) {
        std::printf("helpgen: page %d shows a placeholder for the picture \"%s\"\n", number,
                    qPrintable(name));
    }
    // Written also when too long, so the writer can see where the page runs over.
    const bool saved = save(page.image, out, 200 + number);
    if (!page.error.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(page.error));
        return false;
    }
    return source.errors.isEmpty() && saved;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: helpgen PAGE_SOURCE_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir sources(QString::fromLocal8Bit(argv[1]));
    const QDir out(QString::fromLocal8Bit(argv[2]));
    ToolkitArguments arguments(argv[0]);
    QApplication app(arguments.argc, arguments.argv);
    const auto settingsFolder = redirectUserSettings();
    installFontSubstitutions();
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "helpgen: cannot make %s\n", qPrintable(out.path()));
        return 1;
    }

    bool written = writeMenuImages(out);
    const QHash<QString, QImage> pictures = renderPictures();
    for (int number = 1; number <= HelpPageCount; ++number) {
        written = writePage(sources, out, number, pictures) && written;
    }
    return written ? 0 : 1;
}
