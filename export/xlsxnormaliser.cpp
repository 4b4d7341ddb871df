/*
 * Rewrites the parts of an xlsx package in place, so that the workbook reader can follow it, and
 * reads font lines from its styles. normaliseXlsx goes over the parts once, mending targets in
 * .rels parts and column ranges in the rest, and only then moves inline strings, which may add a
 * part. The strings and styles are found by following relationships, from the package to the
 * workbook and from the workbook to the part. Edits stream a part through a PlainReader into a
 * writer and assign the result over the part.
 */
#include "export/xlsxnormaliser.h"

#include "export/sheetpackage.h"
#include "export/xmlpart.h"

#include <QXmlStreamWriter>
#include <string>
#include <vector>

namespace quelvara {

namespace {

const QString RelationshipsNs =
    QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
const QString SharedStringsType = QStringLiteral(
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings");
const QString StylesType =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles");
const QString OfficeDocumentType = QStringLiteral(
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument");

// The folder a relationships part speaks for: "xl/_rels/workbook.xml.rels" gives "xl/".
std::string sourceFolder(const std::string& relsName) {
    const std::size_t at = relsName.rfind("_rels/");
    return at == std::string::npos ? std::string() : relsName.substr(0, at);
}

// Inside the folder only the folder's name goes: "/xl/worksheets/sheet1.xml" from "xl/" becomes
// "worksheets/sheet1.xml". Elsewhere the path climbs to the package root, one "../" for each slash
// of the folder: "/xl/drawings/drawing1.xml" from "xl/worksheets/" becomes
// "../../xl/drawings/drawing1.xml".
std::string relativeTo(const std::string& folder, std::string target) {
    target.erase(0, target.find_first_not_of('/'));
    if (target.starts_with(folder))
        return target.substr(folder.size());
    std::string up;
    for (char c : folder)
        if (c == '/')
            up += "../";
    return up + target;
}

// Gives a part name with no leading slash. From "xl/", the target "../docProps/app.xml" pushes
// "xl", pops it at ".." and gives "docProps/app.xml"; a ".." above the root is dropped.
std::string resolved(const std::string& folder, const std::string& target) {
    if (target.starts_with('/'))
        return target.substr(1);
    std::string path = folder + target;
    std::vector<std::string> kept;
    std::size_t from = 0;
    while (from <= path.size()) {
        const std::size_t to = std::min(path.find('/', from), path.size());
        const std::string piece = path.substr(from, to - from);
        if (piece == ".." && !kept.empty())
            kept.pop_back();
        else if (!piece.empty() && piece != "." && piece != "..")
            kept.push_back(piece);
        from = to + 1;
    }
    std::string joined;
    for (const std::string& piece : kept)
        joined += (joined.empty() ? "" : "/") + piece;
    return joined;
}

// Absolute targets made relative; true when one was.
bool mendTargets(const std::string& name, std::string& part) {
    if (part.find("Target=\"/") == std::string::npos && part.find("Target='/") == std::string::npos)
        return false;
    const std::string folder = sourceFolder(name);
    part = rewritten(part, [&](PlainReader& reader, QXmlStreamWriter& writer) {
        const QStringView target = reader.attributes().value(QLatin1String("Target"));
        // An external target names something outside the package, so its leading slash does not
        // make it a part name.
        if (reader.local() != QLatin1String("Relationship") ||
            !target.startsWith(QLatin1Char('/')) ||
            reader.attributes().value(QLatin1String("TargetMode")) == QLatin1String("External"))
            return false;
        // Only the start tag is written here; `rewritten` copies the end tag when the reader comes
        // to it.
        writeStartWith(reader, writer, QLatin1String("Target"),
                       QString::fromStdString(relativeTo(folder, target.toString().toStdString())));
        return true;
    });
    return true;
}

// The targets in "xl/_rels/workbook.xml.rels" are relative to "xl/", not to the "_rels" folder, so
// both are kept.
struct RelationshipsPart {
    std::string name;
    std::string folder;
};

// Where the workbook's own relationships live, found from the package's.
RelationshipsPart workbookRelationships(SheetPackage& package) {
    std::string workbook = "xl/workbook.xml";
    if (const std::string* rels = package.part("_rels/.rels")) {
        PlainReader reader(*rels);
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement() && reader.local() == QLatin1String("Relationship") &&
                reader.attributes().value(QLatin1String("Type")) == OfficeDocumentType)
                workbook = resolved(
                    "",
                    reader.attributes().value(QLatin1String("Target")).toString().toStdString());
        }
    }
    // "xl/workbook.xml" gives the folder "xl/" and the part "xl/_rels/workbook.xml.rels"; a
    // workbook at the root gives an empty folder and "_rels/workbook.xml.rels".
    const std::size_t slash = workbook.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : workbook.substr(0, slash + 1);
    return {folder + "_rels/" + workbook.substr(slash == std::string::npos ? 0 : slash + 1) +
                ".rels",
            folder};
}

// The text of an inline string, its runs joined; phonetic guides left out.
QString inlineText(PlainReader& reader) {
    QString text;
    // The caller has already read the start of the "is" element, so depth falls to 0 at its end
    // tag. The reader is left there, and the caller goes on to the cell's next child.
    int depth = 1;
    bool phonetic = false;
    while (depth > 0 && !reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            ++depth;
            if (reader.local() == QLatin1String("rPh"))
                phonetic = true;
        } else if (reader.isEndElement()) {
            --depth;
            if (reader.local() == QLatin1String("rPh"))
                phonetic = false;
        } else if (reader.isCharacters() && !phonetic) {
            text += reader.text();
        }
    }
    return text;
}

// Cells of inline strings rewritten as shared strings numbered from `first`.
std::string withSharedStrings(const std::string& sheet, int first, QStringList& strings) {
    PlainReader reader(sheet);
    QByteArray out;
    QXmlStreamWriter writer(&out);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.hasError())
            return sheet;
        const bool inlineCell =
            reader.isStartElement() && reader.local() == QLatin1String("c") &&
            reader.attributes().value(QLatin1String("t")) == QLatin1String("inlineStr");
        if (!inlineCell) {
            copyToken(reader, writer);
            continue;
        }
        const QString ns = reader.prefix();
        // The cell's other attributes are kept. With `first` 12 and no strings yet, a cell holding
        // "Hi" inline becomes one of t="s" with the value 12.
        writeStartWith(reader, writer, QLatin1String("t"), QStringLiteral("s"));
        QString text;
        // Stops at the cell's own end tag, so the whole cell is consumed here and its end has to
        // be written by hand below.
        while (reader.readNextStartElement()) {
            if (reader.local() == QLatin1String("is"))
                text = inlineText(reader);
            else
                reader.skipCurrentElement();
        }
        // The number is the item's place in the finished part, so it is taken before the text is
        // appended. `strings` is shared by the sheets, so the numbers run on.
        writer.writeTextElement(ns + QStringLiteral("v"), QString::number(first + strings.size()));
        strings << text;
        writer.writeEndElement();
    }
    return out.toStdString();
}

// Items go out in list order, the order the cells were numbered in. Without "preserve" a reader
// may drop spaces at the ends of a text.
void writeStringItems(QXmlStreamWriter& writer, const QString& ns, const QStringList& strings) {
    for (const QString& text : strings) {
        writer.writeStartElement(ns + QStringLiteral("si"));
        writer.writeStartElement(ns + QStringLiteral("t"));
        writer.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        writer.writeCharacters(text);
        writer.writeEndElement();
        writer.writeEndElement();
    }
}

int sharedStringCount(const std::string& part) {
    PlainReader reader(part);
    int count = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.local() == QLatin1String("si"))
            ++count;
    }
    return count;
}

const char* const MainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// An empty list gives a bare root element, which moveInlineStrings fills later. The root has no
// prefix, so the items added to it get none.
std::string newStringsPart(const QStringList& strings) {
    QByteArray out;
    QXmlStreamWriter writer(&out);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("sst"));
    writer.writeAttribute(QStringLiteral("xmlns"), QLatin1String(MainNs));
    writeStringItems(writer, QString(), strings);
    writer.writeEndDocument();
    return out.toStdString();
}

// Adds a child written by `write` at the end of a part's root element.
template <typename Write> std::string withChild(const std::string& part, Write write) {
    PlainReader reader(part);
    QByteArray out;
    QXmlStreamWriter writer(&out);
    int depth = 0;
    QString ns;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && depth++ == 0)
            ns = reader.prefix();
        // At 0 this is the root's end tag, not copied yet, so the child lands after the root's
        // other children. `write` must close what it opens, or the tag copied next would close the
        // wrong element.
        if (reader.isEndElement() && --depth == 0)
            write(writer, ns);
        copyToken(reader, writer);
    }
    return out.toStdString();
}

// The part the workbook's relationship of `type` names; empty when it has none.
std::string workbookPart(SheetPackage& package, const QString& type) {
    // The first relationship of the type wins. Its target may be absolute or relative; `resolved`
    // gives the part name for both.
    const RelationshipsPart rels = workbookRelationships(package);
    const std::string* relsPart = package.part(rels.name);
    if (!relsPart)
        return {};
    PlainReader reader(*relsPart);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.attributes().value(QLatin1String("Type")) == type)
            return resolved(
                rels.folder,
                reader.attributes().value(QLatin1String("Target")).toString().toStdString());
    }
    return {};
}

// The name of the shared strings part the workbook names, made and named when it has none;
// empty when the package has no workbook relationships to name it in.
std::string sharedStringsPart(SheetPackage& package) {
    const RelationshipsPart rels = workbookRelationships(package);
    std::string* relsPart = package.part(rels.name);
    if (!relsPart)
        return {};
    if (std::string named = workbookPart(package, SharedStringsType); !named.empty())
        return named;
    // The new part sits beside the workbook, so its relationship's target is the bare file name,
    // while the content types name it from the root, with a leading slash.
    std::string name = rels.folder + "quelvaraStrings.xml";
    *relsPart = withChild(*relsPart, [&](QXmlStreamWriter& writer, const QString& ns) {
        writer.writeStartElement(ns + QStringLiteral("Relationship"));
        writer.writeAttribute(QStringLiteral("Id"), QStringLiteral("rIdQuelvaraStrings"));
        writer.writeAttribute(QStringLiteral("Type"), SharedStringsType);
        writer.writeAttribute(QStringLiteral("Target"), QStringLiteral("quelvaraStrings.xml"));
        writer.writeEndElement();
    });
    if (std::string* types = package.part("[Content_Types].xml"))
        *types = withChild(*types, [&](QXmlStreamWriter& writer, const QString& ns) {
            writer.writeStartElement(ns + QStringLiteral("Override"));
            writer.writeAttribute(QStringLiteral("PartName"), QString::fromStdString("/" + name));
            writer.writeAttribute(
                QStringLiteral("ContentType"),
                QStringLiteral(
                    "application/"
                    "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"));
            writer.writeEndElement();
        });
    package.addPart(name, newStringsPart({}));
    return name;
}

bool moveInlineStrings(SheetPackage& package) {
    // Names are kept rather than pointers, since sharedStringsPart may add a part before the
    // sheets are looked up again.
    std::vector<std::string> sheets;
    for (const auto& [name, bytes] : package.parts)
        if (name.ends_with(".xml") && bytes.find("inlineStr") != std::string::npos)
            sheets.push_back(name);
    if (sheets.empty())
        return false;
    const std::string stringsName = sharedStringsPart(package);
    if (stringsName.empty() || !package.part(stringsName))
        return false;
    // Counted before anything is added: with 12 items there, 0 to 11, the first sheet's three
    // strings become 12 to 14 and the next sheet starts at 15.
    const int first = sharedStringCount(*package.part(stringsName));
    QStringList added;
    for (const std::string& name : sheets) {
        std::string* sheet = package.part(name);
        *sheet = withSharedStrings(*sheet, first, added);
    }
    std::string& part = *package.part(stringsName);
    part = withChild(part, [&](QXmlStreamWriter& writer, const QString& ns) {
        writeStringItems(writer, ns, added);
    });
    return true;
}

// An element with no "val" is on, so only "0" and "false" turn it off.
bool isOn(QStringView value) {
    return value.isEmpty() || (value != QLatin1String("0") && value != QLatin1String("false"));
}

// liborcus 0.17 trips an assertion on a column range that starts before the first column (no
// "min", 0, or a number past what an int holds); such a range names no column of a sheet.
bool usableColumnBound(QStringView value) {
    bool number = false;
    const qlonglong column = value.toLongLong(&number);
    return number && column >= 1 && column <= 16384;
}

bool unusableColumn(const PlainReader& reader) {
    return reader.local() == QLatin1String("col") &&
           !(usableColumnBound(reader.attributes().value(QLatin1String("min"))) &&
             usableColumnBound(reader.attributes().value(QLatin1String("max"))));
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The bound `name` takes in a column's tag as written, when it is written plainly: after a
// space, in double quotes, in decimal digits; 0 when it is not.
int plainBound(std::string_view tag, std::string_view name) {
    // The name may also turn up inside another attribute's name or value, so a hit counts only
    // between a space and an equals sign with its quote.
    for (std::size_t at = tag.find(name); at != std::string_view::npos;
         at = tag.find(name, at + 1)) {
        if (at == 0 || !isSpace(tag[at - 1]) || tag.substr(at + name.size(), 2) != "=\"")
            continue;
        int bound = 0;
        std::size_t digit = at + name.size() + 2;
        // Stopping once the bound is past 16384 keeps the int from overflowing. "99999" ends at
        // its quote and returns 99999; "999999" stops with a digit left over and returns 0. The
        // caller takes both as unusable.
        for (; digit < tag.size() && tag[digit] >= '0' && tag[digit] <= '9' && bound <= 16384;
             ++digit)
            bound = bound * 10 + (tag[digit] - '0');
        return digit < tag.size() && tag[digit] == '"' ? bound : 0;
    }
    return 0;
}

// False only when every column range in the part is written plainly and names columns of a
// sheet: reading the part as XML to be sure costs as much as reading it for the library.
bool mayHaveUnusableColumns(std::string_view part) {
    for (std::size_t at = part.find("col"); at != std::string_view::npos;
         at = part.find("col", at + 3)) {
        // Passes over "cols", "color" and plain text: a column's tag has "<" or a prefix's colon
        // before the name and ends the name right after it.
        const std::size_t after = at + 3;
        if (at == 0 || (part[at - 1] != '<' && part[at - 1] != ':') || after == part.size() ||
            !(isSpace(part[after]) || part[after] == '/' || part[after] == '>'))
            continue;
        // With no ">" left the length is still huge, and substr cuts it at the part's end. A ">"
        // inside an attribute may hide a bound, which then reads as 0 and leads to the full check.
        const std::string_view tag = part.substr(after, part.find('>', after) - after);
        for (const std::string_view name : {"min", "max"})
            if (const int bound = plainBound(tag, name); bound < 1 || bound > 16384)
                return true;
    }
    return false;
}

// Column ranges that name no column taken out; true when there were any.
bool dropUnusableColumns(std::string& part) {
    // Each step costs more than the one before: a byte search that may raise a false alarm, a
    // parse that stops at the first unusable range, then the rewrite. A part with no such range
    // keeps its bytes exactly.
    if (!mayHaveUnusableColumns(part))
        return false;
    bool found = false;
    for (PlainReader reader(part); !reader.atEnd() && !found;)
        found = reader.readNext() == QXmlStreamReader::StartElement && unusableColumn(reader);
    if (!found)
        return false;
    part = rewritten(part, [](PlainReader& reader, QXmlStreamWriter&) {
        if (!unusableColumn(reader))
            return false;
        // Takes in the element's end tag too, so nothing of it is left for `rewritten` to copy.
        reader.skipCurrentElement();
        return true;
    });
    return true;
}

} // namespace

// A font's place in the result is its number, so each adds an entry even when it has no lines.
// With the root at depth 1 and "fonts" at 2, fontsDepth is 1, a "font" is at 3 and its properties
// at 4.
std::vector<FontLines> fontLines(SheetPackage& package) {
    std::vector<FontLines> lines;
    const std::string* styles = package.part(workbookPart(package, StylesType));
    if (!styles)
        return lines;
    PlainReader reader(*styles);
    int depth = 0;
    int fontsDepth = -1;
    while (!reader.atEnd()) {
        reader.readNext();
        // Until the fonts are met fontsDepth is -1, which depth does not reach, so the loop cannot
        // end here early.
        if (reader.isEndElement() && --depth == fontsDepth)
            break; // past the fonts: the cell styles' own "font" elements are not these
        if (!reader.isStartElement())
            continue;
        ++depth;
        const QStringView name = reader.local();
        const QStringView value = reader.attributes().value(QLatin1String("val"));
        if (name == QLatin1String("fonts"))
            fontsDepth = depth - 1;
        else if (fontsDepth < 0)
            continue;
        else if (depth == fontsDepth + 2 && name == QLatin1String("font"))
            lines.emplace_back();
        else if (depth == fontsDepth + 3 && !lines.empty() && name == QLatin1String("strike"))
            lines.back().struck = isOn(value);
        else if (depth == fontsDepth + 3 && !lines.empty() && name == QLatin1String("u"))
            lines.back().underlined = value != QLatin1String("none");
    }
    return lines;
}

bool normaliseXlsx(SheetPackage& package) {
    bool changed = false;
    // Each call stands left of the || so that it runs for every part, even once something has
    // changed.
    for (auto& [name, bytes] : package.parts)
        if (name.ends_with(".rels"))
            changed = mendTargets(name, bytes) || changed;
        else
            changed = dropUnusableColumns(bytes) || changed;
    // Comes after the loop, since it may add to the parts being walked.
    return moveInlineStrings(package) || changed;
}

} // namespace quelvara
