// Builds the help viewer's embedded images: the ten pages from their sources with pictures of
// the editor's own widgets, the menu images and the icon.
// Usage: helpgen PAGE_SOURCE_FOLDER OUTPUT_FOLDER [2]   (run with QT_QPA_PLATFORM=offscreen)
// With 2 it draws the set for finer screens: the same pages and menu images with the widgets
// painted at device pixel ratio 2, written as "201@2x.png" and so on.

#include "draw/fontsetup.h"
#include "menuimages.h"
#include "pagecomposer.h"
#include "pagefile.h"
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
#include <cstring>
#include <future>
#include <vector>

using namespace quelvara;

namespace {

int scale = 1;

QString imagePath(const QDir& folder, int number, const char* extension) {
    const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
    return folder.filePath(
        QStringLiteral("%1%2.%3").arg(number).arg(suffix, QLatin1String(extension)));
}

bool save(const QImage& image, const QDir& folder, int number) {
    const QString path = imagePath(folder, number, "png");
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "helpgen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// Packing a page takes a good part of a second: the pages are packed side by side while the next
// ones are drawn.
std::vector<std::future<bool>> packing;

// A page also as the pixels the viewer copies into its strip without decoding.
bool savePage(const QImage& image, const QDir& folder, int number) {
    const QString path = imagePath(folder, number, "rgb.zst");
    packing.push_back(std::async(std::launch::async, [image, path] {
        if (!savePagePixels(image, path)) {
            std::fprintf(stderr, "helpgen: cannot write %s\n", qPrintable(path));
            return false;
        }
        return true;
    }));
    return save(image, folder, number);
}

bool packed() {
    bool all = true;
    for (std::future<bool>& page : packing) {
        all = page.get() && all;
    }
    return all;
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
    const bool arrows = save(drawCurvedArrow(true, background, scale), out, 301) &&
                        save(drawCurvedArrow(false, background, scale), out, 302) &&
                        save(drawEndArrow(true, background, scale), out, 303) &&
                        save(drawEndArrow(false, background, scale), out, 304);
    // The window manager scales the icon itself: one size is enough.
    return arrows && (scale != 1 || save(drawHelpIcon(), out, 101));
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
    const ComposedPage page = composePage(source, pictures, number, scale);
    for (const QString& name : page.missing) {
        std::printf("helpgen: page %d shows a placeholder for the picture \"%s\"\n", number,
                    qPrintable(name));
    }
    // Written also when too long, so the writer can see where the page runs over.
    const bool saved = savePage(page.image, out, 200 + number);
    if (!page.error.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(page.error));
        return false;
    }
    return source.errors.isEmpty() && saved;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[3], "2") == 0) {
        scale = 2;
    } else if (argc != 3) {
        std::fprintf(stderr, "usage: helpgen PAGE_SOURCE_FOLDER OUTPUT_FOLDER [2]\n");
        return 2;
    }
    // The whole toolkit paints at this ratio, so the widgets draw their text and lines for it;
    // a scale left in the builder's environment must not reach the 1x set.
    qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    const QDir sources(QString::fromLocal8Bit(argv[1]));
    const QDir out(QString::fromLocal8Bit(argv[2]));
    ToolkitArguments arguments(argv[0]);
    QApplication app(arguments.argc, arguments.argv);
    redirectUserSettings();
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
    return packed() && written ? 0 : 1;
}
