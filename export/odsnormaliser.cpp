#include "export/odsnormaliser.h"

#include "export/sheetpackage.h"
#include "export/xmlpart.h"

#include <array>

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

} // namespace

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
