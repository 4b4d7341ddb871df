#pragma once

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <string>
#include <string_view>

namespace quelvara {

// Reads a package part as written, prefixes and declarations included, so a copy keeps them;
// names are matched by their local part, and new elements take the prefix of the part's root.
class PlainReader : public QXmlStreamReader {
public:
    explicit PlainReader(const std::string& part)
        : QXmlStreamReader(QByteArray::fromRawData(part.data(), qsizetype(part.size()))) {
        setNamespaceProcessing(false);
    }
    QStringView local() const;
    QString prefix() const;
};

// Writes the token the reader is at as it was written: names with their prefixes, namespace
// declarations as the attributes they are (the writer's own copy would drop the prefixes).
void copyToken(const PlainReader& reader, QXmlStreamWriter& writer);

// Writes the start element the reader is at, with `name` set to `value` in place of its own.
void writeStartWith(const PlainReader& reader, QXmlStreamWriter& writer, QLatin1String name,
                    const QString& value);

// False for a part that begins as XML and is not well-formed. liborcus 0.17 runs past the end of
// some truncated parts (an entity in an unclosed attribute, for one) and aborts, so no part it
// may parse reaches it unchecked; a part that does not begin with '<' it refuses at once.
bool wellFormed(std::string_view part);

// Copies a part token by token; `edit` may write a start element itself and return true. A part
// that is not well-formed comes back as it was, for the workbook reader to refuse.
template <typename Edit> std::string rewritten(const std::string& part, Edit edit) {
    PlainReader reader(part);
    QByteArray out;
    QXmlStreamWriter writer(&out);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.hasError())
            return part;
        if (reader.isStartElement() && edit(reader, writer))
            continue;
        copyToken(reader, writer);
    }
    return out.toStdString();
}

} // namespace quelvara
