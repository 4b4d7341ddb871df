/*
 * Reads help page markup line by line into a flat list of blocks. Parser remembers the block that
 * may still grow, and each line extends it, starts another, ends it or is skipped. A malformed
 * picture line is recorded as an error with its number, and parsing goes on.
 */
#include "pagesource.h"

#include <QRegularExpression>

namespace quelvara {

namespace {

// "@imagen name 320x240 [derecha] caption words"
bool parsePicture(const QString& line, PageBlock& block) {
    // "@imagen tabla 320x240 derecha La semana" gives the name "tabla", a 320 x 240 box, a right
    // float and the caption "La semana".
    static const QRegularExpression form(
        QStringLiteral(R"(^@imagen\s+(\S+)\s+(\d+)x(\d+)(\s+derecha)?\s*(.*)$)"));
    const QRegularExpressionMatch match = form.match(line);
    if (!match.hasMatch()) {
        return false;
    }
    block.kind = PageBlock::Picture;
    block.picture = match.captured(1);
    block.box = QSize(match.captured(2).toInt(), match.captured(3).toInt());
    block.floatRight = match.hasCaptured(4) && !match.captured(4).isEmpty();
    block.text = match.captured(5).trimmed();
    return true;
}

class Parser {
public:
    PageSource run(const QString& text) {
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            number = i + 1;
            line(QString(lines[i]).remove(QLatin1Char('\r')));
        }
        close();
        // Moves the result out, so a Parser is good for one run.
        return std::move(result);
    }

private:
    void line(const QString& raw) {
        // The untrimmed line is still needed below: its indentation decides whether it continues a
        // block, before any marker is looked at. An indented "- x" under an open block is
        // therefore joined as text.
        const QString text = raw.trimmed();
        if (text.isEmpty()) {
            close();
        } else if (raw.startsWith(QLatin1String("  ")) && open) {
            open->text += QLatin1Char(' ') + text; // continues the block above
        } else if (text.startsWith(QLatin1String("//"))) {
            // a writer's comment
        } else if (text.startsWith(QLatin1String("## "))) {
            single(PageBlock::Heading, text.mid(3));
        } else if (text.startsWith(QLatin1String("# "))) {
            single(PageBlock::Title, text.mid(2));
        } else if (text.startsWith(QLatin1String("- "))) {
            start(PageBlock::Bullet, text.mid(2));
        } else if (startsStep(text)) {
            // Drops the typed number: "12. Guardar" keeps only "Guardar".
            start(PageBlock::Step, text.mid(text.indexOf(QLatin1Char('.')) + 1).trimmed());
        } else if (text.startsWith(QLatin1String("> "))) {
            start(PageBlock::Note, text.mid(2));
        } else if (text.startsWith(QLatin1Char('@'))) {
            picture(text);
        } else if (open && open->kind == PageBlock::Paragraph) {
            // Only paragraphs grow by unindented lines; plain text after a bullet starts a new
            // paragraph.
            open->text += QLatin1Char(' ') + text;
        } else {
            start(PageBlock::Paragraph, text);
        }
    }

    static bool startsStep(const QString& text) {
        // The space after the dot is required, so "3.5 horas" remains plain text.
        static const QRegularExpression step(QStringLiteral(R"(^\d+\.\s)"));
        return step.match(text).hasMatch();
    }

    void picture(const QString& text) {
        PageBlock block;
        if (!parsePicture(text, block)) {
            result.errors << QStringLiteral("line %1: expected \"@imagen name WIDTHxHEIGHT "
                                            "[derecha] caption\"")
                                 .arg(number);
            return;
        }
        close();
        result.blocks.push_back(block);
    }

    void single(PageBlock::Kind kind, const QString& text) {
        // Closed at once, so the next line cannot join a title or heading.
        start(kind, text);
        close();
    }

    void start(PageBlock::Kind kind, const QString& text) {
        // Growing the vector may move its blocks, so the old pointer is dropped before the push.
        close();
        PageBlock block;
        block.kind = kind;
        block.text = text.trimmed();
        result.blocks.push_back(block);
        open = &result.blocks.back();
    }

    void close() { open = nullptr; }

    PageSource result;
    // Points into result.blocks, or is null when no block can take more text.
    PageBlock* open = nullptr;
    int number = 0;
};

} // namespace

PageSource parsePageSource(const QString& text) {
    return Parser().run(text);
}

} // namespace quelvara
