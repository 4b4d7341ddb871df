/*
 * Turns a page's source into the title and plain text that readers get. helpPageText finds the
 * embedded source for a page number, and pageTextFromSource parses it and makes one entry of each
 * block, joined by newlines.
 */
#include "helpview/pagetext.h"

#include "helpview/helpids.h"
#include "resources/help/generator/pagesource.h"

#include <QFile>
#include <QStringList>

namespace quelvara {

namespace {

QString plain(QString text) {
    return text.remove(QLatin1Char('*')); // bold marks
}

} // namespace

PageText pageTextFromSource(const QString& source) {
    PageText page;
    QStringList lines;
    int step = 0;
    for (const PageBlock& block : parsePageSource(source).blocks) {
        // Numbers a run of steps and starts again after any other block: Step, Step, Bullet, Step
        // counts 1, 2, 0, 1.
        step = block.kind == PageBlock::Step ? step + 1 : 0;
        switch (block.kind) {
        case PageBlock::Title:
            // The first title that is not empty names the page; later ones just add their line to
            // the text.
            if (page.title.isEmpty())
                page.title = plain(block.text);
            lines << plain(block.text);
            break;
        case PageBlock::Bullet:
            lines << QStringLiteral("• ") + plain(block.text);
            break;
        case PageBlock::Step:
            lines << QStringLiteral("%1. ").arg(step) + plain(block.text);
            break;
        case PageBlock::Picture:
            lines << QStringLiteral("Imagen: ") + plain(block.text);
            break;
        default:
            lines << plain(block.text);
            break;
        }
    }
    page.text = lines.join(QLatin1Char('\n'));
    return page;
}

PageText helpPageText(int page) {
    if (page < FirstPage || page > LastPage)
        return {};
    // The number is padded to two digits, so page 3 reads pagina03.txt.
    QFile file(QStringLiteral(":/helpview/texts/pagina%1.txt").arg(page, 2, 10, QLatin1Char('0')));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return pageTextFromSource(QString::fromUtf8(file.readAll()));
}

} // namespace quelvara
