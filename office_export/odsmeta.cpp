/*
 * Sets four properties in a package's meta.xml and keeps the rest of its contents. The bytes are
 * parsed, or replaced by an empty skeleton if they are not a document-meta; then the prefixes are
 * declared, the office:meta element is found or made, and its children are replaced one by one.
 * The edits go through QDom handles that share the document's nodes, so they all show in the bytes
 * returned.
 */
#include "odsmeta.h"

#include "odscontent.h"

#include <QDomDocument>

namespace {

const char *const emptyMeta =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<office:document-meta xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\" "
    "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" office:version=\"1.3\">"
    "<office:meta/></office:document-meta>";

// The element's only child of that name, with the text given; earlier ones are replaced.
void setChildText(QDomDocument &doc, QDomElement parent, const QString &name, const QString &text)
{
    // The next match is fetched before the removal: a node taken out of the tree no longer has
    // siblings, and the loop would stop after the first one.
    for (QDomElement e = parent.firstChildElement(name); !e.isNull();) {
        const QDomElement next = e.nextSiblingElement(name);
        parent.removeChild(e);
        e = next;
    }
    QDomElement child = doc.createElement(name);
    child.appendChild(doc.createTextNode(OdsContent::storableText(text)));
    parent.appendChild(child);
}

// The prefixes the names below use, declared where the template may not have them.
void declare(QDomElement root, const QString &prefix, const QString &uri)
{
    // With namespace processing off, xmlns declarations are ordinary attributes and are found by
    // their full name.
    const QString attribute = QStringLiteral("xmlns:") + prefix;
    if (!root.hasAttribute(attribute))
        root.setAttribute(attribute, uri);
}

} // namespace

QByteArray OdsMeta::withProperties(const QByteArray &meta, const QString &title,
                                   const QString &program, const QDateTime &created)
{
    QDomDocument doc;
    // prefixed names as written, as the spreadsheet filler reads its content
    if (!doc.setContent(meta, false) ||
        doc.documentElement().tagName() != QLatin1String("office:document-meta"))
        doc.setContent(QByteArray(emptyMeta), false);
    QDomElement root = doc.documentElement();
    declare(root, QStringLiteral("meta"),
            QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:meta:1.0"));
    declare(root, QStringLiteral("dc"), QStringLiteral("http://purl.org/dc/elements/1.1/"));
    QDomElement properties = root.firstChildElement(QStringLiteral("office:meta"));
    if (properties.isNull())
        properties = root.appendChild(doc.createElement(QStringLiteral("office:meta"))).toElement();

    setChildText(doc, properties, QStringLiteral("meta:generator"), program);
    setChildText(doc, properties, QStringLiteral("dc:title"), title);
    setChildText(doc, properties, QStringLiteral("meta:initial-creator"), program);
    setChildText(doc, properties, QStringLiteral("meta:creation-date"),
                 created.toString(Qt::ISODate));
    // Without an XML declaration this node is null, its target is empty and nothing is changed.
    // toByteArray() writes UTF-8, so a declaration naming another encoding would make readers
    // misread the text.
    QDomProcessingInstruction declaration = doc.firstChild().toProcessingInstruction();
    if (declaration.target() == QLatin1String("xml"))
        declaration.setData(QStringLiteral("version=\"1.0\" encoding=\"UTF-8\""));
    // An indent of -1 adds no white space between the elements.
    return doc.toByteArray(-1);
}
