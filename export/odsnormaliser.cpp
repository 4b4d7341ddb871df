#include "export/odsnormaliser.h"

#include "export/sheetpackage.h"
#include "export/xmlpart.h"

#include <QXmlStreamReader>
#include <array>
#include <optional>
#include <set>
#include <vector>

namespace quelvara {

namespace {

// The attributes that make a cell a value; its text stays.
constexpr std::array<const char*, 9> ValueAttributes{
    "office:value-type",   "office:value",         "office:date-value",
    "office:time-value",   "office:boolean-value", "office:currency",
    "office:string-value", "calcext:value-type",   "table:formula"};

bool isValueAttribute(QStringView name) {
    for (const char* value : ValueAttributes)
        if (name == QLatin1String(value))
            return true;
    return false;
}

const QString StyleNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");

// The family a properties element of that name belongs to, or null for any other element.
const char* familyOfProperties(const QXmlStreamReader& reader) {
    if (reader.namespaceUri() != StyleNs)
        return nullptr;
    if (reader.name() == QLatin1String("table-row-properties"))
        return "table-row";
    if (reader.name() == QLatin1String("table-column-properties"))
        return "table-column";
    return nullptr;
}

// The families the library keeps a style's data for; it keeps a style of any other with none,
// and a column that names such a style (or names none, matching a style without a name) reads
// through a null pointer.
bool knownFamily(QStringView family) {
    for (const char* known :
         {"table-column", "table-row", "table-cell", "table", "graphic", "paragraph", "text"})
        if (family == QLatin1String(known))
            return true;
    return false;
}

bool isStyle(const QXmlStreamReader& reader) {
    return reader.namespaceUri() == StyleNs && reader.name() == QLatin1String("style");
}

// The places, counted in start elements, of the styles of a family the library does not know and
// of the properties that sit right in a style of another family; false when the part is not
// well-formed. Namespaces are resolved, as the library resolves them, whatever the prefixes. A
// dropped element's own children are not counted.
bool unreadableStyles(const std::string& part, std::set<qsizetype>& unreadable) {
    QXmlStreamReader reader(QByteArray::fromRawData(part.data(), qsizetype(part.size())));
    qsizetype element = 0;
    std::vector<std::optional<QString>> open; // the family of each open style:style
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement())
            open.pop_back();
        if (!reader.isStartElement())
            continue;
        const char* wanted = familyOfProperties(reader);
        const QStringView family = reader.attributes().value(StyleNs, QLatin1String("family"));
        if ((isStyle(reader) && !knownFamily(family)) ||
            (wanted && !open.empty() && open.back() && *open.back() != QLatin1String(wanted))) {
            unreadable.insert(element++);
            reader.skipCurrentElement();
            continue;
        }
        ++element;
        if (isStyle(reader))
            open.emplace_back(family.toString());
        else
            open.emplace_back();
    }
    return !reader.hasError();
}

} // namespace

OdsStyles mendStyles(SheetPackage& package) {
    std::string* content = package.part("content.xml");
    if (!content)
        return OdsStyles::Unchanged;
    std::set<qsizetype> unreadable;
    if (!unreadableStyles(*content, unreadable))
        return OdsStyles::Damaged;
    if (unreadable.empty())
        return OdsStyles::Unchanged;
    qsizetype element = 0;
    *content = rewritten(*content, [&](PlainReader& reader, QXmlStreamWriter&) {
        if (!unreadable.contains(element++))
            return false;
        reader.skipCurrentElement();
        return true;
    });
    return OdsStyles::Mended;
}

bool shownTextsOds(SheetPackage& package) {
    std::string* content = package.part("content.xml");
    if (!content)
        return false;
    *content = rewritten(*content, [](PlainReader& reader, QXmlStreamWriter& writer) {
        const QStringView type = reader.attributes().value(QLatin1String("office:value-type"));
        if (reader.local() != QLatin1String("table-cell") || type.isEmpty() ||
            type == QLatin1String("string"))
            return false;
        writer.writeStartElement(reader.qualifiedName().toString());
        for (const QXmlStreamAttribute& attribute : reader.attributes())
            if (!isValueAttribute(attribute.qualifiedName()))
                writer.writeAttribute(attribute);
        writer.writeAttribute(QStringLiteral("office:value-type"), QStringLiteral("string"));
        return true;
    });
    return true;
}

} // namespace quelvara
