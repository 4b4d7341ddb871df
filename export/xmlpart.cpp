/*
 * Splits names as written into prefix and local part, and passes the reader's current token to a
 * stream writer, unchanged or with one attribute set. Namespace processing is off, so prefixes and
 * xmlns declarations go through as plain names and attributes, and whoever adds an element has to
 * put the prefix on it. wellFormed stands apart: it reads a part to its end just to learn whether
 * the XML holds.
 */
#include "export/xmlpart.h"

namespace quelvara {

QStringView PlainReader::local() const {
    const QStringView name = qualifiedName();
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    return colon < 0 ? name : name.mid(colon + 1);
}

// The colon stays on, so the result goes straight before a name: "x:sst" gives "x:", and a name
// with no prefix gives an empty string.
QString PlainReader::prefix() const {
    const QStringView name = qualifiedName();
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : name.left(colon + 1).toString();
}

void copyToken(const PlainReader& reader, QXmlStreamWriter& writer) {
    switch (reader.tokenType()) {
    case QXmlStreamReader::StartDocument:
        writer.writeStartDocument(reader.documentVersion().isEmpty()
                                      ? QStringLiteral("1.0")
                                      : reader.documentVersion().toString(),
                                  reader.isStandaloneDocument());
        break;
    case QXmlStreamReader::EndDocument:
        writer.writeEndDocument();
        break;
    case QXmlStreamReader::StartElement:
        writer.writeStartElement(reader.qualifiedName().toString());
        writer.writeAttributes(reader.attributes());
        break;
    case QXmlStreamReader::EndElement:
        writer.writeEndElement();
        break;
    case QXmlStreamReader::Characters:
        if (reader.isCDATA())
            writer.writeCDATA(reader.text().toString());
        else
            writer.writeCharacters(reader.text().toString());
        break;
    case QXmlStreamReader::Comment:
        writer.writeComment(reader.text().toString());
        break;
    case QXmlStreamReader::ProcessingInstruction:
        writer.writeProcessingInstruction(reader.processingInstructionTarget().toString(),
                                          reader.processingInstructionData().toString());
        break;
    default:
        break; // a DTD or an entity reference has no place in a package part
    }
}

bool wellFormed(std::string_view part) {
    std::string_view start = part;
    if (start.starts_with("\xEF\xBB\xBF"))
        start.remove_prefix(3);
    const std::size_t first = start.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos || start[first] != '<')
        return true;
    QXmlStreamReader reader(QByteArray::fromRawData(part.data(), qsizetype(part.size())));
    reader.setNamespaceProcessing(false);
    // An error also makes atEnd true, so the loop ends on damaged input too.
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

void writeStartWith(const PlainReader& reader, QXmlStreamWriter& writer, QLatin1String name,
                    const QString& value) {
    writer.writeStartElement(reader.qualifiedName().toString());
    // The attribute set here goes last, whether or not the element had one of that name. The
    // element stays open, for its end tag to be written later.
    for (const QXmlStreamAttribute& attribute : reader.attributes())
        if (attribute.qualifiedName() != name)
            writer.writeAttribute(attribute);
    writer.writeAttribute(name, value);
}

} // namespace quelvara
