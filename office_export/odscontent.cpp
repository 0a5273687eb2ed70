#include "odscontent.h"

#include <QRegularExpression>
#include <QTextCodec>
#include <QTextStream>
#include <QThread>
#include <QXmlInputSource>
#include <QXmlSimpleReader>
#include <thread>
#include <vector>

namespace {

const QString tableRow = QStringLiteral("table:table-row");
const QString tableCell = QStringLiteral("table:table-cell");
const QString coveredCell = QStringLiteral("table:covered-table-cell");
const QString rowsRepeated = QStringLiteral("table:number-rows-repeated");
const QString columnsRepeated = QStringLiteral("table:number-columns-repeated");

int repeatCount(const QDomElement &e, const QString &attribute)
{
    return qMax(1, e.attribute(attribute, QStringLiteral("1")).toInt());
}

void setRepeatCount(QDomElement e, const QString &attribute, int count)
{
    if (count > 1)
        e.setAttribute(attribute, count);
    else
        e.removeAttribute(attribute);
}

// Rows may sit inside header-row, row and row-group containers.
void collectRows(const QDomElement &parent, QList<QDomElement> &rows)
{
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString tag = e.tagName();
        if (tag == tableRow)
            rows.append(e);
        else if (tag == QLatin1String("table:table-header-rows") ||
                 tag == QLatin1String("table:table-rows") ||
                 tag == QLatin1String("table:table-row-group"))
            collectRows(e, rows);
    }
}

QList<QDomElement> cellsOf(const QDomElement &row)
{
    QList<QDomElement> cells;
    for (QDomElement e = row.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == tableCell || e.tagName() == coveredCell)
            cells.append(e);
    }
    return cells;
}

// Finds the element that covers index `wanted` of a run of repeated elements and cuts it out of
// its run, so that it stands for exactly that one row or column.
QDomElement single(const QList<QDomElement> &elements, const QString &attribute, int wanted)
{
    int index = 0;
    for (QDomElement e : elements) {
        const int count = repeatCount(e, attribute);
        if (wanted < index + count) {
            const int before = wanted - index;
            const int after = count - before - 1;
            QDomNode parent = e.parentNode();
            if (before > 0) {
                QDomElement head = e.cloneNode(true).toElement();
                setRepeatCount(head, attribute, before);
                parent.insertBefore(head, e);
            }
            if (after > 0) {
                QDomElement tail = e.cloneNode(true).toElement();
                setRepeatCount(tail, attribute, after);
                parent.insertAfter(tail, e);
            }
            setRepeatCount(e, attribute, 1);
            return e;
        }
        index += count;
    }
    return QDomElement();
}

void readText(const QDomNode &parent, QString &out)
{
    for (QDomNode n = parent.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isText() || n.isCDATASection()) {
            out += n.toCharacterData().data();
            continue;
        }
        const QDomElement e = n.toElement();
        if (e.isNull())
            continue;
        const QString tag = e.tagName();
        if (tag == QLatin1String("text:s"))
            out += QString(qMax(1, e.attribute(QStringLiteral("text:c"), "1").toInt()), ' ');
        else if (tag == QLatin1String("text:tab"))
            out += QLatin1Char('\t');
        else if (tag == QLatin1String("text:line-break"))
            out += QLatin1Char('\n');
        else if (tag != QLatin1String("office:annotation"))
            readText(e, out);
    }
}

bool isParagraph(const QDomElement &e)
{
    return e.tagName() == QLatin1String("text:p") || e.tagName() == QLatin1String("text:h");
}

QString textOfCell(const QDomElement &cell)
{
    QStringList lines;
    for (QDomElement e = cell.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (isParagraph(e)) {
            QString line;
            readText(e, line);
            lines.append(line);
        }
    }
    return lines.join(QLatin1Char('\n'));
}

// Line ends as "\n"; characters that XML 1.0 cannot carry are dropped, so that no value can
// make the document unreadable.
QString cleanText(QString text)
{
    // Most values hold nothing to clean and are returned as they are.
    bool clean = true;
    for (const QChar c : qAsConst(text)) {
        const ushort u = c.unicode();
        if ((u < 0x20 && u != '\t' && u != '\n') || u == 0xFFFE || u == 0xFFFF || c.isSurrogate()) {
            clean = false;
            break;
        }
    }
    if (clean)
        return text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const ushort u = c.unicode();
        if (u < 0x20 && u != '\t' && u != '\n')
            continue;
        if (u == 0xFFFE || u == 0xFFFF)
            continue;
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
            continue;
        }
        if (c.isSurrogate())
            continue;
        out += c;
    }
    return out;
}

// Writes text as paragraph content: runs of blanks as text:s (a plain run would collapse),
// tabs and line feeds as their elements.
void insertText(QDomDocument &doc, QDomNode parent, const QDomNode &before, const QString &text,
                bool atParagraphStart)
{
    QString pending;
    // QDomNode::insertBefore with a null reference would prepend.
    auto place = [&](const QDomNode &node) {
        if (before.isNull())
            parent.appendChild(node);
        else
            parent.insertBefore(node, before);
    };
    auto flush = [&]() {
        if (pending.isEmpty())
            return;
        place(doc.createTextNode(pending));
        pending.clear();
    };
    auto insertElement = [&](const QString &tag) {
        flush();
        QDomElement e = doc.createElement(tag);
        place(e);
        return e;
    };
    bool lineStart = atParagraphStart;
    for (int i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n')) {
            insertElement(QStringLiteral("text:line-break"));
            lineStart = true;
            ++i;
        } else if (c == QLatin1Char('\t')) {
            insertElement(QStringLiteral("text:tab"));
            lineStart = false;
            ++i;
        } else if (c == QLatin1Char(' ')) {
            int run = 0;
            while (i + run < text.size() && text.at(i + run) == QLatin1Char(' '))
                ++run;
            i += run;
            if (!lineStart) {
                pending += QLatin1Char(' ');
                --run;
            }
            if (run > 0) {
                QDomElement s = insertElement(QStringLiteral("text:s"));
                if (run > 1)
                    s.setAttribute(QStringLiteral("text:c"), run);
            }
            lineStart = false;
        } else {
            pending += c;
            lineStart = false;
            ++i;
        }
    }
    flush();
}

// Replaces what a cell shows by text, one paragraph per line as the spreadsheet program writes
// a multi-line cell; the paragraphs keep the style of the cell's first one. Notes stay.
void writeParagraphs(QDomDocument &doc, QDomElement cell, const QString &text)
{
    QDomElement model;
    for (QDomNode n = cell.firstChild(); !n.isNull();) {
        const QDomNode next = n.nextSibling();
        const QDomElement e = n.toElement();
        if (e.tagName() != QLatin1String("office:annotation")) {
            if (model.isNull() && isParagraph(e))
                model = e;
            cell.removeChild(n);
        }
        n = next;
    }
    if (text.isEmpty())
        return;
    for (const QString &line : cleanText(text).split(QLatin1Char('\n'))) {
        QDomElement paragraph = doc.createElement(QStringLiteral("text:p"));
        const QDomNamedNodeMap attributes = model.attributes();
        for (int i = 0; i < attributes.size(); ++i) {
            const QDomAttr a = attributes.item(i).toAttr();
            paragraph.setAttribute(a.name(), a.value());
        }
        cell.appendChild(paragraph);
        insertText(doc, paragraph, QDomNode(), line, true);
    }
}

int columnIndex(const QString &letters)
{
    int index = 0;
    for (QChar c : letters)
        index = index * 26 + (c.toUpper().unicode() - 'A' + 1);
    return index - 1;
}

QString unquoteSheet(QString sheet)
{
    if (sheet.startsWith(QLatin1Char('$')))
        sheet.remove(0, 1);
    if (sheet.size() >= 2 && sheet.startsWith(QLatin1Char('\'')) &&
        sheet.endsWith(QLatin1Char('\''))) {
        sheet = sheet.mid(1, sheet.size() - 2);
        sheet.replace(QLatin1String("''"), QLatin1String("'"));
    }
    return sheet;
}

const QRegularExpression &cellPattern()
{
    static const QRegularExpression re(QStringLiteral("^(\\$?([A-Za-z]+)\\$?)(\\d+)$"));
    return re;
}

// "$Sheet.$A$11:.$L$11" split into its sheet and cell parts; a part without a sheet belongs
// to the sheet of the part before it.
struct AddressPart
{
    bool dotted = false;
    QString sheetText;
    QString sheet;
    QString cell;
};

QList<AddressPart> splitAddress(const QString &address)
{
    QList<AddressPart> parts;
    QString sheet;
    for (const QString &piece : address.split(QLatin1Char(':'))) {
        const int dot = piece.lastIndexOf(QLatin1Char('.'));
        AddressPart part;
        part.dotted = dot >= 0;
        part.sheetText = dot < 0 ? QString() : piece.left(dot);
        part.cell = dot < 0 ? piece : piece.mid(dot + 1);
        const QString named = unquoteSheet(part.sheetText);
        if (!named.isEmpty())
            sheet = named;
        part.sheet = sheet;
        parts.append(part);
    }
    return parts;
}

// The text codec the document writes itself with, as QDomDocument picks it: the one its XML
// declaration names, UTF-8 otherwise.
QTextCodec *documentCodec(const QDomDocument &doc)
{
    QTextCodec *codec = nullptr;
    const QDomNode first = doc.firstChild();
    if (first.isProcessingInstruction() && first.nodeName() == QLatin1String("xml")) {
        static const QRegularExpression encoding(
            QStringLiteral("encoding\\s*=\\s*((\"([^\"]*)\")|('([^']*)'))"));
        const auto m = encoding.match(first.nodeValue());
        QString name = m.captured(3);
        if (name.isEmpty())
            name = m.captured(5);
        if (!name.isEmpty())
            codec = QTextCodec::codecForName(name.toLatin1());
    }
    return codec ? codec : QTextCodec::codecForName("UTF-8");
}

// Escapes as QDomDocument does when it writes: text with its line ends kept but carriage
// returns as references, attribute values with quotes and every line end and tab as references,
// and what the codec cannot carry as a character reference.
void appendEscaped(QString &out, const QChar *text, int size, bool attribute,
                   const QTextCodec *codec, bool utf8)
{
    const int start = out.size();
    // Stretches that need no escaping are copied whole; the rest goes character by character.
    int copied = 0;
    for (int i = 0; i < size; ++i) {
        const QChar c = text[i];
        const ushort u = c.unicode();
        const bool plain = u >= 0x80 ? utf8 && !c.isSurrogate()
                                     : u >= 0x20 && u != '<' && u != '&' && u != '>' && u != '"';
        if (plain)
            continue;
        out.append(text + copied, i - copied);
        copied = i + 1;
        if (u == '<') {
            out += QLatin1String("&lt;");
        } else if (u == '&') {
            out += QLatin1String("&amp;");
        } else if (attribute && u == '"') {
            out += QLatin1String("&quot;");
        } else if (u == '>' && out.size() - start >= 2 && out.at(out.size() - 1) == ']' &&
                   out.at(out.size() - 2) == ']') {
            out += QLatin1String("&gt;");
        } else if ((attribute && (u == 0xA || u == 0xD || u == 0x9)) || (!attribute && u == 0xD) ||
                   ((u >= 0x80 && (!utf8 || c.isSurrogate())) && !codec->canEncode(c))) {
            out += QLatin1String("&#x") + QString::number(u, 16) + QLatin1Char(';');
        } else {
            out += c;
        }
    }
    out.append(text + copied, size - copied);
}

void appendEscaped(QString &out, const QString &text, bool attribute, const QTextCodec *codec,
                   bool utf8)
{
    appendEscaped(out, text.constData(), text.size(), attribute, codec, utf8);
}

QString serialised(const QDomNode &node, QTextCodec *codec)
{
    QString out;
    QTextStream stream(&out);
    stream.setCodec(codec);
    node.save(stream, -1);
    stream.flush();
    return out;
}

// The data row, prepared once to be written for every row: cells the filler leaves alone as
// their text, each token cell as what a filled copy keeps of it.
class RowPlan
{
public:
    RowPlan(const QDomElement &row, const QTextCodec *constCodec)
        : m_codec(const_cast<QTextCodec *>(constCodec)), m_utf8(m_codec->mibEnum() == 106)
    {
        static const QRegularExpression token(QStringLiteral("^r(\\d+)$"));
        if (!row.hasChildNodes()) {
            m_parts.append(Part{serialised(row, m_codec), -1});
            return;
        }
        QString open = QLatin1Char('<') + row.tagName();
        appendAttributes(open, row, {});
        open += QLatin1Char('>');
        m_parts.append(Part{open, -1});
        // As in the spreadsheet program's own filler: the scan gives up after eleven empty cells.
        int allowance = 10;
        bool scanning = true;
        for (QDomNode n = row.firstChild(); !n.isNull(); n = n.nextSibling()) {
            const QString original = serialised(n, m_codec);
            const QDomElement cell = n.toElement();
            const bool isCell =
                !cell.isNull() && (cell.tagName() == tableCell || cell.tagName() == coveredCell);
            if (!scanning || !isCell) {
                m_parts.append(Part{original, -1});
                continue;
            }
            const QString text = cell.tagName() == coveredCell ? QString() : textOfCell(cell);
            if (text.isEmpty()) {
                allowance -= repeatCount(cell, columnsRepeated);
                if (allowance < 0)
                    scanning = false;
                m_parts.append(Part{original, -1});
                continue;
            }
            allowance = 10;
            const auto m = token.match(text);
            bool ok = false;
            const int index = m.hasMatch() ? m.captured(1).toInt(&ok) : -1;
            if (!ok || index < 0) {
                m_parts.append(Part{original, -1});
                continue;
            }
            m_parts.append(Part{original, m_slots.size()});
            m_slots.append(slotOf(cell, index));
        }
        m_parts.append(Part{QStringLiteral("</") + row.tagName() + QLatin1Char('>'), -1});
        for (const Part &part : m_parts)
            m_size += part.text.size();
    }

    int estimatedSize() const { return m_size + 64 * m_slots.size(); }

    void write(const QStringList &values, QChar decimalPoint, QString &out) const
    {
        for (const Part &part : m_parts) {
            if (part.slot < 0 || m_slots.at(part.slot).index >= values.size()) {
                out += part.text;
                continue;
            }
            const Slot &slot = m_slots.at(part.slot);
            QString value = values.at(slot.index);
            bool isNumber = false;
            QString numeric;
            if (slot.index >= 2 && slot.index <= 4 && readsAsNumber(value, decimalPoint)) {
                numeric = value;
                numeric.replace(decimalPoint, QLatin1Char('.'));
                numeric.toDouble(&isNumber);
            } else if (slot.index == 5 && value.startsWith(QLatin1Char('\''))) {
                value.remove(0, 1);
            }
            writeCell(slot, value, isNumber, numeric, out);
        }
    }

private:
    struct Part
    {
        QString text;
        int slot;
    };
    struct Slot
    {
        int index;
        QString open;        // start tag without its value attributes and without its end
        QString tag;         // the cell's tag name
        QString annotations; // the notes a filled cell keeps
        QString paragraph;   // "<text:p" with the attributes of the cell's first paragraph
    };

    // Whether the value reads as ^-?\\d+(?:<point>\\d+)?$ does, a final line feed allowed
    // before the end as "$" allows it; by hand, since a pattern match per cell costs more than
    // writing the cell.
    static bool readsAsNumber(const QString &value, QChar decimalPoint)
    {
        int n = value.size();
        if (n > 0 && value.at(n - 1) == QLatin1Char('\n'))
            --n;
        int i = 0;
        auto digits = [&]() {
            const int from = i;
            while (i < n && value.at(i) >= QLatin1Char('0') && value.at(i) <= QLatin1Char('9'))
                ++i;
            return i > from;
        };
        if (i < n && value.at(i) == QLatin1Char('-'))
            ++i;
        if (!digits())
            return false;
        if (i < n && value.at(i) == decimalPoint) {
            ++i;
            if (!digits())
                return false;
        }
        return i == n;
    }

    void appendAttributes(QString &out, const QDomElement &e, const QStringList &skipped) const
    {
        const QDomNamedNodeMap attributes = e.attributes();
        for (int i = 0; i < attributes.size(); ++i) {
            const QDomAttr a = attributes.item(i).toAttr();
            if (skipped.contains(a.name()))
                continue;
            out += QLatin1Char(' ') + a.name() + QLatin1String("=\"");
            appendEscaped(out, a.value(), true, m_codec, m_utf8);
            out += QLatin1Char('"');
        }
    }

    Slot slotOf(const QDomElement &cell, int index) const
    {
        static const QStringList valueAttributes{
            "office:value-type", "office:value",         "office:date-value",
            "office:time-value", "office:boolean-value", "office:string-value",
            "office:currency",   "table:formula",        "calcext:value-type"};
        Slot slot;
        slot.index = index;
        slot.tag = cell.tagName();
        slot.open = QLatin1Char('<') + slot.tag;
        appendAttributes(slot.open, cell, valueAttributes);
        QDomElement model;
        for (QDomNode n = cell.firstChild(); !n.isNull(); n = n.nextSibling()) {
            const QDomElement e = n.toElement();
            if (e.tagName() == QLatin1String("office:annotation"))
                slot.annotations += serialised(n, m_codec);
            else if (model.isNull() && isParagraph(e))
                model = e;
        }
        slot.paragraph = QStringLiteral("<text:p");
        if (!model.isNull())
            appendAttributes(slot.paragraph, model, {});
        return slot;
    }

    void writeCell(const Slot &slot, const QString &text, bool number, const QString &value,
                   QString &out) const
    {
        out += slot.open;
        if (text.isEmpty()) {
            if (slot.annotations.isEmpty()) {
                out += QLatin1String("/>");
                return;
            }
            out += QLatin1Char('>') + slot.annotations;
        } else {
            out += number ? QLatin1String(" office:value-type=\"float\" office:value=\"")
                          : QLatin1String(" office:value-type=\"string\"");
            if (number) {
                appendEscaped(out, value, true, m_codec, m_utf8);
                out += QLatin1Char('"');
            }
            out += QLatin1Char('>') + slot.annotations;
            const QString cleaned = cleanText(text);
            if (!cleaned.contains(QLatin1Char('\n'))) {
                writeParagraph(slot, cleaned, out);
            } else {
                for (const QString &line : cleaned.split(QLatin1Char('\n')))
                    writeParagraph(slot, line, out);
            }
        }
        out += QLatin1String("</") + slot.tag + QLatin1Char('>');
    }

    // One line as paragraph content, as the node filler builds it: runs of blanks as text:s
    // (a plain run would collapse), tabs as their element.
    void writeParagraph(const Slot &slot, const QString &line, QString &out) const
    {
        out += slot.paragraph;
        if (line.isEmpty()) {
            out += QLatin1String("/>");
            return;
        }
        out += QLatin1Char('>');
        // The text not yet written is always one stretch of the line: [from, to).
        int from = 0, to = 0;
        auto flush = [&]() {
            appendEscaped(out, line.constData() + from, to - from, false, m_codec, m_utf8);
        };
        bool lineStart = true;
        for (int i = 0; i < line.size();) {
            const QChar c = line.at(i);
            if (c == QLatin1Char('\t')) {
                flush();
                out += QLatin1String("<text:tab/>");
                lineStart = false;
                from = to = ++i;
            } else if (c == QLatin1Char(' ')) {
                const int runStart = i;
                int run = 0;
                while (i + run < line.size() && line.at(i + run) == QLatin1Char(' '))
                    ++run;
                i += run;
                if (!lineStart) {
                    to = runStart + 1;
                    --run;
                }
                if (run > 0) {
                    flush();
                    out += run > 1 ? QStringLiteral("<text:s text:c=\"%1\"/>").arg(run)
                                   : QStringLiteral("<text:s/>");
                    from = to = i;
                }
                lineStart = false;
            } else {
                to = ++i;
                lineStart = false;
            }
        }
        flush();
        out += QLatin1String("</text:p>");
    }

    QTextCodec *m_codec;
    bool m_utf8;
    QList<Part> m_parts;
    QList<Slot> m_slots;
    int m_size = 0;
};

} // namespace

bool OdsContent::parse(const QByteArray &xml)
{
    return read(xml);
}

template <typename Text> bool OdsContent::read(const Text &xml)
{
    // The SAX reader keeps blank-only text nodes, which are content in a paragraph.
    m_templateRow.clear();
    m_rows.clear();
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QXmlInputSource source;
    source.setData(xml);
    QXmlSimpleReader reader;
    reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespaces"), false);
    reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespace-prefixes"), true);
    const bool ok = m_doc.setContent(&source, &reader);
    QT_WARNING_POP
    return ok && !firstSheet().isNull();
}

QByteArray OdsContent::toXml() const
{
    if (m_templateRow.isNull())
        return m_doc.toByteArray(-1);
    QString before, after;
    if (!frame(&before, &after))
        return m_doc.toString(-1).toUtf8();
    // Each part ends on a whole row or the ASCII of the marker, so the parts convert apart; the
    // runs of rows convert on the threads that write them.
    const QByteArray head = before.toUtf8();
    const QByteArray tail = after.toUtf8();
    std::vector<QByteArray> rows;
    writeRows(
        documentCodec(m_doc), [&rows](int runs) { rows.resize(size_t(runs)); },
        [&rows](int run, const QString &text) { rows[size_t(run)] = text.toUtf8(); });
    int size = head.size() + tail.size();
    for (const QByteArray &run : rows)
        size += run.size();
    QByteArray xml;
    xml.reserve(size);
    xml += head;
    for (const QByteArray &run : rows)
        xml += run;
    xml += tail;
    return xml;
}

QString OdsContent::text() const
{
    QString before, after;
    if (!frame(&before, &after))
        return m_doc.toString(-1);
    std::vector<QString> rows;
    writeRows(
        documentCodec(m_doc), [&rows](int runs) { rows.resize(size_t(runs)); },
        [&rows](int run, const QString &text) { rows[size_t(run)] = text; });
    QString xml = before;
    for (const QString &run : rows)
        xml += run;
    return xml + after;
}

bool OdsContent::frame(QString *before, QString *after) const
{
    // The document writes itself with a comment in place of the data row, which the rows then
    // replace; a marker that the document happens to hold already is not used.
    QDomDocument doc = m_doc;
    QDomNode parent = m_templateRow.parentNode();
    for (int attempt = 0; attempt < 64; ++attempt) {
        const QString marker = QStringLiteral("kalvor-rows-%1").arg(attempt);
        QDomComment placeholder = doc.createComment(marker);
        parent.replaceChild(placeholder, m_templateRow);
        const QString xml = doc.toString(-1);
        parent.replaceChild(m_templateRow, placeholder);
        // A comment not followed by text ends its line even when nothing is indented.
        const QDomNode next = m_templateRow.nextSibling();
        const bool lineEnd = !(!next.isNull() && (next.isText() || next.isCDATASection()));
        const QString tag = QStringLiteral("<!--") + marker + QStringLiteral("-->") +
                            (lineEnd ? QStringLiteral("\n") : QString());
        const int at = xml.indexOf(tag);
        if (at >= 0 && xml.lastIndexOf(tag) == at) {
            *before = xml.left(at);
            *after = xml.mid(at + tag.size());
            return true;
        }
    }
    return false;
}

// The filled rows become nodes only when a caller looks at cells or fills again; read from the
// text itself, so that a declared encoding other than UTF-8 does not matter.
void OdsContent::materialise()
{
    if (m_templateRow.isNull())
        return;
    const QString xml = text();
    OdsContent filled;
    if (filled.read(xml))
        m_doc = filled.m_doc;
    m_templateRow.clear();
    m_rows.clear();
}

void OdsContent::writeRows(const QTextCodec *codec, const std::function<void(int)> &start,
                           const std::function<void(int, const QString &)> &written) const
{
    // The rows are written in runs on several threads at once; each run is whole rows.
    const RowPlan plan(m_templateRow, codec);
    const int threads = qBound(1, QThread::idealThreadCount(), 8);
    const int runs = qBound(1, m_rows.size() / 256, threads);
    const int perRun = (m_rows.size() + runs - 1) / runs;
    start(runs);
    auto write = [&](int run) {
        const int from = run * perRun;
        const int to = qMin(m_rows.size(), from + perRun);
        QString out;
        out.reserve(plan.estimatedSize() * (to - from));
        for (int r = from; r < to; ++r)
            plan.write(m_rows.at(r), m_decimalPoint, out);
        written(run, out);
    };
    std::vector<std::thread> workers;
    for (int i = 1; i < runs; ++i)
        workers.emplace_back(write, i);
    write(0);
    for (std::thread &worker : workers)
        worker.join();
}

QDomElement OdsContent::firstSheet() const
{
    const QDomElement body =
        m_doc.documentElement().firstChildElement(QStringLiteral("office:body"));
    const QDomElement spreadsheet = body.firstChildElement(QStringLiteral("office:spreadsheet"));
    return spreadsheet.firstChildElement(QStringLiteral("table:table"));
}

QString OdsContent::sheetName() const
{
    return firstSheet().attribute(QStringLiteral("table:name"));
}

QList<QDomElement> OdsContent::namedRanges() const
{
    QList<QDomElement> ranges;
    const QDomNodeList nodes = m_doc.elementsByTagName(QStringLiteral("table:named-range"));
    for (int i = 0; i < nodes.size(); ++i)
        ranges.append(nodes.at(i).toElement());
    return ranges;
}

bool OdsContent::namedRange(const QString &name, Range *range) const
{
    for (const QDomElement &e : namedRanges()) {
        if (e.attribute(QStringLiteral("table:name")) != name)
            continue;
        const QList<AddressPart> parts =
            splitAddress(e.attribute(QStringLiteral("table:cell-range-address")));
        if (parts.isEmpty() || parts.size() > 2)
            return false;
        int rows[2], columns[2];
        for (int i = 0; i < 2; ++i) {
            const auto m = cellPattern().match(parts.at(qMin(i, parts.size() - 1)).cell);
            if (!m.hasMatch())
                return false;
            columns[i] = columnIndex(m.captured(2));
            rows[i] = m.captured(3).toInt() - 1;
        }
        range->sheet = parts.first().sheet;
        range->row1 = qMin(rows[0], rows[1]);
        range->row2 = qMax(rows[0], rows[1]);
        range->column1 = qMin(columns[0], columns[1]);
        range->column2 = qMax(columns[0], columns[1]);
        return range->row1 >= 0 && range->column1 >= 0;
    }
    return false;
}

QDomElement OdsContent::rowElement(int row)
{
    QList<QDomElement> rows;
    collectRows(firstSheet(), rows);
    return single(rows, rowsRepeated, row);
}

QDomElement OdsContent::cellElement(const QDomElement &row, int column)
{
    return single(cellsOf(row), columnsRepeated, column);
}

QString OdsContent::cellText(int row, int column)
{
    materialise();
    const QDomElement cell = cellElement(rowElement(row), column);
    return cell.isNull() ? QString() : textOfCell(cell);
}

void OdsContent::fill(const QStringList &header, const QList<QStringList> &rows, QChar decimalPoint)
{
    materialise();
    const QString sheet = sheetName();
    for (int i = 0; i < 10; ++i) {
        Range range;
        if (namedRange(QStringLiteral("data%1").arg(i), &range) && range.sheet == sheet)
            fillHeader(range, header);
    }

    Range dataRow;
    if (!namedRange(QStringLiteral("datarow"), &dataRow) || dataRow.sheet != sheet)
        return;
    const QDomElement templateRow = rowElement(dataRow.row1);
    if (templateRow.isNull())
        return;

    if (rows.size() > 1)
        shiftRangesBelow(dataRow.row1, rows.size() - 1);
    if (rows.isEmpty())
        return;
    m_templateRow = templateRow;
    m_rows = rows;
    m_decimalPoint = decimalPoint;
}

void OdsContent::fillHeader(const Range &range, const QStringList &header)
{
    for (int r = range.row1; r <= range.row2; ++r) {
        const QDomElement row = rowElement(r);
        if (row.isNull())
            continue;
        for (int c = range.column1; c <= range.column2; ++c) {
            const QDomElement cell = cellElement(row, c);
            if (cell.isNull() || cell.tagName() != tableCell)
                continue;
            // Tokens are replaced in ascending order over the whole text, so a value that
            // brings in a later token gets it replaced too, as the spreadsheet filler does.
            const QString original = textOfCell(cell);
            QString text = original;
            for (int k = 0; k < header.size(); ++k)
                text.replace(QLatin1Char('$') + QString::number(k), header.at(k));
            if (text != original)
                writeParagraphs(m_doc, cell, text);
        }
    }
}

void OdsContent::shiftRangesBelow(int row, int count)
{
    const QString sheet = sheetName();
    for (QDomElement e : namedRanges()) {
        for (const char *name : {"table:cell-range-address", "table:base-cell-address"}) {
            const QString attribute = QLatin1String(name);
            if (!e.hasAttribute(attribute))
                continue;
            QStringList rebuilt;
            for (const AddressPart &part : splitAddress(e.attribute(attribute))) {
                QString cell = part.cell;
                const auto m = cellPattern().match(cell);
                if (m.hasMatch() && part.sheet == sheet && m.captured(3).toInt() - 1 > row)
                    cell = m.captured(1) + QString::number(m.captured(3).toInt() + count);
                rebuilt.append(part.dotted ? part.sheetText + QLatin1Char('.') + cell : cell);
            }
            e.setAttribute(attribute, rebuilt.join(QLatin1Char(':')));
        }
    }
}
