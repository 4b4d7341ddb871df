/*
 * Turns the blocks of a page source into HTML, lets QTextDocument lay it out, and paints the
 * result and a footer onto one image. HtmlBuilder also stores each figure in the document under
 * the name its HTML uses, so the builder and the layout must share one document. Unknown pictures
 * and excess height are reported in the result, and the page is painted all the same.
 */
#include "pagecomposer.h"

#include "figure.h"

#include <QFont>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>

namespace quelvara {

namespace {

// Margins are in logical page pixels, not scaled ones; the text column is 794 - 2 * 44 = 706 wide.
constexpr int SideMargin = 44;
constexpr int TopMargin = 34;
constexpr int FooterTop = 866;
constexpr int FloatPadding = 18;

const char* StyleSheet = R"(
body { color: #1b1f27; }
p { margin-top: 0px; margin-bottom: 8px; line-height: 122%; }
h1 { font-size: 25px; color: #1f4f9a; margin-top: 0px; margin-bottom: 4px; }
h2 { font-size: 17px; color: #1f4f9a; margin-top: 8px; margin-bottom: 5px; }
li { margin-bottom: 3px; line-height: 118%; }
ul, ol { margin-top: 0px; margin-bottom: 8px; }
)";

// *words* become bold; everything else is plain text.
QString inlineHtml(const QString& text) {
    static const QRegularExpression bold(QStringLiteral(R"(\*([^*]+)\*)"));
    // Escaping comes first, so a typed < cannot become a tag while the inserted <b> survives: "*a*
    // < b" gives "<b>a</b> &lt; b". A bare "**" stays as it is, since the pattern needs a
    // character in between.
    return text.toHtmlEscaped().replace(bold, QStringLiteral("<b>\\1</b>"));
}

// Serves one page: the HTML and the figure count only grow. It keeps references to the document
// and the pictures, so both must outlive it.
class HtmlBuilder {
public:
    HtmlBuilder(QTextDocument& document, const QHash<QString, QImage>& pictures, int scale)
        : document(document), pictures(pictures), scale(scale) {}

    QString build(const PageSource& source) {
        for (const PageBlock& block : source.blocks) {
            add(block);
        }
        // A list that ends the page has no later block to close it.
        closeList();
        return html;
    }

    // Filled during build(), so read it afterwards; a name used twice is listed twice.
    QStringList missing;

private:
    void add(const PageBlock& block) {
        // Only list items may leave a list open; a paragraph between two steps therefore ends the
        // list, and numbering starts again at 1.
        if (block.kind != PageBlock::Bullet && block.kind != PageBlock::Step) {
            closeList();
        }
        switch (block.kind) {
        case PageBlock::Title:
            html += QStringLiteral("<h1>%1</h1><hr/>").arg(inlineHtml(block.text));
            break;
        case PageBlock::Heading:
            html += QStringLiteral("<h2>%1</h2>").arg(inlineHtml(block.text));
            break;
        case PageBlock::Paragraph:
            html += QStringLiteral("<p>%1</p>").arg(inlineHtml(block.text));
            break;
        case PageBlock::Bullet:
            item(QStringLiteral("ul"), block.text);
            break;
        case PageBlock::Step:
            item(QStringLiteral("ol"), block.text);
            break;
        case PageBlock::Note:
            // arg() replaces only a percent sign followed by a digit, so the one in "100%" is left
            // alone.
            html += QStringLiteral(
                        "<table width=\"100%\" cellpadding=\"7\" cellspacing=\"0\" border=\"0\" "
                        "style=\"margin-bottom: 8px;\" bgcolor=\"#eaf1fb\"><tr><td>"
                        "<b style=\"color:#1f4f9a\">Consejo: </b>%1</td></tr></table>")
                        .arg(inlineHtml(block.text));
            break;
        case PageBlock::Picture:
            picture(block);
            break;
        }
    }

    void item(const QString& list, const QString& text) {
        // Opens a list only when the kind changes: bullet, bullet, step gives one ul with two
        // items, then an ol.
        if (openList != list) {
            closeList();
            html += QStringLiteral("<%1>").arg(list);
            openList = list;
        }
        html += QStringLiteral("<li>%1</li>").arg(inlineHtml(text));
    }

    void closeList() {
        if (!openList.isEmpty()) {
            html += QStringLiteral("</%1>").arg(openList);
            openList.clear();
        }
    }

    void picture(const PageBlock& block) {
        const auto found = pictures.find(block.picture);
        if (found == pictures.end()) {
            missing << block.picture;
        }
        // A null pointer stands for an unknown picture; the figure is still made, so the layout
        // keeps a place for it.
        const QImage* shown = found == pictures.end() ? nullptr : &found.value();
        const QImage figure =
            makeFigure(shown, block.box, block.text, block.floatRight ? FloatPadding : 0, scale);
        // Numbered by use and not by picture name, because the same picture may appear again with
        // another box or caption.
        const QString url = QStringLiteral("figura%1").arg(++figures);
        document.addResource(QTextDocument::ImageResource, QUrl(url), figure);
        if (block.floatRight) {
            html += QStringLiteral("<img src=\"%1\" style=\"float: right\"/>").arg(url);
        } else {
            html += QStringLiteral(
                        "<p align=\"center\" style=\"line-height: 100%; margin-bottom: 10px;\">"
                        "<img src=\"%1\"/></p>")
                        .arg(url);
        }
    }

    QTextDocument& document;
    const QHash<QString, QImage>& pictures;
    int scale;
    QString html;
    QString openList;
    int figures = 0;
};

// Works in page coordinates, so the painter must carry no margin offset.
void drawFooter(QPainter& painter, int pageNumber) {
    painter.setPen(QPen(QColor(0xc3, 0xcb, 0xd8), 1));
    painter.drawLine(SideMargin, FooterTop, HelpPageWidth - SideMargin, FooterTop);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(QColor(0x5a, 0x63, 0x72));
    // Spans 872 to 892 of the 900 page pixels; both texts share this box, one aligned to each
    // side.
    const QRect line(SideMargin, FooterTop + 6, HelpPageWidth - 2 * SideMargin, 20);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Ayuda de Quelvara"));
    painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("Página %1 de %2").arg(pageNumber).arg(HelpPageCount));
}

} // namespace

ComposedPage composePage(const PageSource& source, const QHash<QString, QImage>& pictures,
                         int pageNumber, int scale) {
    ComposedPage page;
    QTextDocument document;
    QFont body(QStringLiteral("DejaVu Sans"));
    body.setPixelSize(14);
    document.setDefaultFont(body);
    // Must come before setHtml(), as Qt applies a default style sheet only to HTML set after it.
    document.setDefaultStyleSheet(QString::fromLatin1(StyleSheet));
    document.setDocumentMargin(0);
    document.setTextWidth(HelpPageWidth - 2 * SideMargin);
    HtmlBuilder builder(document, pictures, scale);
    // build() runs first and registers the figures, so they are in place when the HTML refers to
    // them.
    document.setHtml(builder.build(source));
    page.missing = builder.missing;

    // 866 - 12 - 34 = 820 pixels for the text, with 12 kept free above the footer line. A height
    // of 850 reports 30 too long.
    const int room = FooterTop - 12 - TopMargin;
    const int used = static_cast<int>(document.size().height());
    if (used > room) {
        page.error =
            QStringLiteral("page %1 is %2 pixels too long").arg(pageNumber).arg(used - room);
    }

    page.image = QImage(HelpPageWidth * scale, HelpPageHeight * scale, QImage::Format_ARGB32);
    // Set before painting, so the same 794 x 900 coordinates serve every scale.
    page.image.setDevicePixelRatio(scale);
    page.image.fill(Qt::white);
    QPainter painter(&page.image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(SideMargin, TopMargin);
    // The rectangle also clips: text below the room is cut off and does not run into the footer.
    document.drawContents(&painter, QRectF(0, 0, document.textWidth(), room));
    // Undoes the margin shift, since the footer adds its own margins.
    painter.resetTransform();
    drawFooter(painter, pageNumber);
    return page;
}

} // namespace quelvara
