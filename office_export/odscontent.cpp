/*
 * Fills a spreadsheet's content.xml from header values and records. parse builds a QDom tree;
 * filled copies it and runs fill, which rewrites the header cells as nodes but the records as
 * text. The row and cell lookups split runs of repeated elements as they go, so even reading a
 * cell can change the tree, though not what the sheet shows. For the records, the template row is
 * swapped for a marker, the document is written out and cut there, and RowWriter's text goes in
 * between. Header cells and named ranges therefore have to be dealt with before the document is
 * written out.
 */
#include "odscontent.h"

#include "reports/headertokens.h"

#include <QRegularExpression>
#include <QTextStream>
#include <QXmlInputSource>
#include <QXmlSimpleReader>

namespace {

const QString tableRow = QStringLiteral("table:table-row");
const QString tableCell = QStringLiteral("table:table-cell");
const QString coveredCell = QStringLiteral("table:covered-table-cell");
const QString rowsRepeated = QStringLiteral("table:number-rows-repeated");
const QString columnsRepeated = QStringLiteral("table:number-columns-repeated");

// A missing, unreadable, zero or negative count reads as 1, so an element covers at least one row
// or column and the index sums move on.
int repeatCount(const QDomElement &e, const QString &attribute)
{
    return qMax(1, e.attribute(attribute, QStringLiteral("1")).toInt());
}

// The element is passed by value, but a QDomElement is a handle to a shared node, so this changes
// the document itself.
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
    // Containers are entered where they stand, so the list keeps the order of the sheet, on which
    // the row indices rest.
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

// Covered cells, those hidden under a merged one, are listed too, since they take up columns like
// the others.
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
            // For a run of 5 that starts at index 3 and a wanted index of 5, before and after are
            // both 2, so the run becomes 2, 1 and 2. The clones carry the same style and content.
            // wanted must be zero or more; past the last run the result is null.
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

// The reverse of splitLine: a text:s with a count of 3 gives three blanks, one without a count
// gives one. Other elements, such as spans, are entered for their text, while notes are left out.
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
    // The pair goes first, or one Windows line end would turn into two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Compacted in place: most values lose nothing.
    QChar *const data = text.data();
    const int size = text.size();
    int kept = 0;
    for (int i = 0; i < size; ++i) {
        const QChar c = data[i];
        const ushort u = c.unicode();
        // kept never passes i, so writing does not overtake reading. A surrogate pair is taken as
        // a whole; a half without its partner fails the test below and is dropped.
        if (c.isHighSurrogate() && i + 1 < size && data[i + 1].isLowSurrogate()) {
            data[kept++] = c;
            data[kept++] = data[++i];
        } else if ((u >= 0x20 || u == '\t' || u == '\n') && u != 0xFFFE && u != 0xFFFF &&
                   !c.isSurrogate()) {
            data[kept++] = c;
        }
    }
    text.truncate(kept);
    return text;
}

// Splits one line of a cell into paragraph content: plain text, runs of blanks that a plain run
// would collapse (text:s with their count; the first blank of a run stays plain inside a line)
// and tabs (text:tab).
template <typename Text, typename Blanks, typename Tab>
void splitLine(const QString &line, Text text, Blanks blanks, Tab tab)
{
    // Marks the start of the text not yet handed over. The text callback can get an empty string,
    // for instance when the line starts with a tab.
    int plain = 0;
    for (int i = 0; i < line.size();) {
        if (line.at(i) == QLatin1Char('\t')) {
            text(line.mid(plain, i - plain));
            tab();
            plain = ++i;
        } else if (line.at(i) == QLatin1Char(' ')) {
            int run = 1;
            while (i + run < line.size() && line.at(i + run) == QLatin1Char(' '))
                ++run;
            // For "a", two blanks and "b", run is 2 and kept is 1: text gets "a" with one blank,
            // blanks gets 1, and "b" follows at the end. At the start of a line kept is 0, so even
            // a single blank goes to blanks.
            const int kept = i > 0 ? 1 : 0;
            if (run > kept) {
                text(line.mid(plain, i + kept - plain));
                blanks(run - kept);
                plain = i + run;
            }
            i += run;
        } else {
            ++i;
        }
    }
    text(line.mid(plain));
}

bool isAnnotation(const QDomNode &node)
{
    return node.toElement().tagName() == QLatin1String("office:annotation");
}

// Removes what a cell shows, its notes apart, and gives the paragraph whose style new
// paragraphs take: the cell's first one.
QDomElement clearCell(QDomElement cell)
{
    QDomElement model;
    for (QDomNode n = cell.firstChild(); !n.isNull();) {
        // Fetched before the removal, because a removed node has no sibling any more.
        const QDomNode next = n.nextSibling();
        if (!isAnnotation(n)) {
            if (model.isNull() && isParagraph(n.toElement()))
                model = n.toElement();
            cell.removeChild(n);
        }
        n = next;
    }
    // The handle keeps the removed paragraph alive. It is null when the cell had none, and
    // paragraphLike then has no attributes to copy.
    return model;
}

QDomElement paragraphLike(QDomDocument &doc, const QDomElement &model)
{
    QDomElement paragraph = doc.createElement(QStringLiteral("text:p"));
    const QDomNamedNodeMap attributes = model.attributes();
    for (int i = 0; i < attributes.size(); ++i) {
        const QDomAttr a = attributes.item(i).toAttr();
        paragraph.setAttribute(a.name(), a.value());
    }
    return paragraph;
}

// Replaces what a cell shows by text, one paragraph per line as the spreadsheet program writes
// a multi-line cell. Notes stay.
void writeParagraphs(QDomDocument &doc, QDomElement cell, const QString &text)
{
    // Clearing comes before the test for empty text, so an empty text leaves the cell without
    // paragraphs.
    const QDomElement model = clearCell(cell);
    if (text.isEmpty())
        return;
    // An empty line still makes a paragraph of its own, which keeps the number of lines.
    for (const QString &line : cleanText(text).split(QLatin1Char('\n'))) {
        QDomElement paragraph = paragraphLike(doc, model);
        cell.appendChild(paragraph);
        splitLine(
            line,
            [&](const QString &plain) {
                if (!plain.isEmpty())
                    paragraph.appendChild(doc.createTextNode(plain));
            },
            [&](int count) {
                QDomElement s = doc.createElement(QStringLiteral("text:s"));
                if (count > 1)
                    s.setAttribute(QStringLiteral("text:c"), count);
                paragraph.appendChild(s);
            },
            [&] { paragraph.appendChild(doc.createElement(QStringLiteral("text:tab"))); });
    }
}

// RowWriter takes these off a token cell, because writeCell adds the value type and the value as
// text, and a second attribute of the same name would make the XML malformed.
const char *const valueAttributes[] = {
    "office:value-type", "office:value",         "office:date-value",
    "office:time-value", "office:boolean-value", "office:string-value",
    "office:currency",   "table:formula",        "calcext:value-type"};

// Stands where the rows and the values go in what QDom writes. QDom escapes "<" in text and in
// attribute values, so a marker elsewhere can only come from the template itself, which is
// then refused rather than written wrongly.
const QString markerName = QStringLiteral("kalvor-slot");

QString serialised(const QDomNode &node)
{
    QString text;
    QTextStream stream(&text);
    stream.setCodec("UTF-8");
    // An indent of -1 adds no indentation, so a node reads the same here as inside a larger one or
    // in toString(-1). The splitting at markers relies on that.
    node.save(stream, -1);
    stream.flush();
    return text;
}

// The text split at a marker, or nothing when it does not hold exactly `count` of them.
QStringList splitAt(const QString &text, const QString &marker, int count)
{
    const QStringList parts = text.split(marker);
    // Two markers make three parts. An empty list can only mean failure, since split itself
    // returns at least one part.
    return parts.size() == count + 1 ? parts : QStringList();
}

// Attribute values lose tabs and line ends to normalisation unless they are references.
QString attributeEscaped(const QString &value)
{
    // Ampersands are escaped first, so those of the references added below stay as they are.
    QString escaped = value.toHtmlEscaped();
    escaped.replace(QLatin1Char('\t'), QLatin1String("&#9;"));
    escaped.replace(QLatin1Char('\n'), QLatin1String("&#10;"));
    escaped.replace(QLatin1Char('\r'), QLatin1String("&#13;"));
    return escaped;
}

// The template's data row, taken apart once so that every record's row is written straight as
// text: the pieces between its token cells "rN" as QDom writes them, and each token cell as a
// slot that takes value N. No node is made per record.
class RowWriter
{
public:
    RowWriter(const QDomElement &templateRow, QChar decimalPoint);
    // The constructor fills m_pieces as its last step, so an empty list means that a cell or the
    // row could not be split.
    bool isValid() const { return !m_pieces.isEmpty(); }
    void write(const QStringList &values, QString &out) const;

private:
    struct Slot
    {
        // The N of the token, counted from 0 in the record's values.
        int index = 0;
        QString original; // the cell as the template has it, for a record without value N
        // The filled cell: its start tag up to its value attributes, the rest of it up to its
        // paragraphs, and its end; then the start and end of each paragraph.
        QString open, content, close, paragraphOpen, paragraphClose;
    };

    bool addSlot(QDomElement cell, int index, const QString &marker);
    void writeCell(const Slot &slot, const QStringList &values, QString &out) const;

    QStringList m_pieces; // around the slots, one more than them
    QList<Slot> m_slots;
    QChar m_decimalPoint;
    // With a comma as decimal point, "-12,5" and "7" match, while "1.5" and "12," do not.
    QRegularExpression m_number;
};

RowWriter::RowWriter(const QDomElement &templateRow, QChar decimalPoint)
    : m_decimalPoint(decimalPoint),
      m_number(QStringLiteral("^-?\\d+(?:%1\\d+)?$")
                   .arg(QRegularExpression::escape(QString(decimalPoint))))
{
    static const QRegularExpression token(QStringLiteral("^r(\\d+)$"));
    QDomDocument doc = templateRow.ownerDocument();
    const QDomNode marker = doc.createProcessingInstruction(markerName, QString());
    // Taken from QDom rather than spelled out, so that the split looks for exactly what QDom
    // writes.
    const QString markerText = serialised(marker);
    QDomElement row = templateRow.cloneNode(true).toElement();
    // As in the spreadsheet program's own filler: the scan gives up after eleven empty cells.
    int allowance = 10;
    for (const QDomElement &cell : cellsOf(row)) {
        const QString text = cell.tagName() == coveredCell ? QString() : textOfCell(cell);
        if (text.isEmpty()) {
            // Ten empty columns bring the allowance to 0 and the eleventh to -1. A blank cell
            // repeated many times can end the scan in one step; tokens after it stay plain text of
            // the row.
            allowance -= repeatCount(cell, columnsRepeated);
            if (allowance < 0)
                break;
            continue;
        }
        allowance = 10;
        const auto m = token.match(text);
        bool ok = false;
        // "r3" gives 3. A number too large for an int clears ok, and the cell stays in the row as
        // ordinary text.
        const int index = m.hasMatch() ? m.captured(1).toInt(&ok) : -1;
        if (!ok || index < 0)
            continue;
        // The cell leaves the row before addSlot changes it. A token cell repeated over several
        // columns keeps its repeat count in the slot, so the value shows in each of them.
        row.replaceChild(marker.cloneNode(), cell);
        if (!addSlot(cell, index, markerText))
            return;
    }
    // Without token cells this is the whole row as one piece, which is then written unchanged for
    // each record.
    m_pieces = splitAt(serialised(row), markerText, m_slots.size());
}

bool RowWriter::addSlot(QDomElement cell, int index, const QString &marker)
{
    Slot slot;
    slot.index = index;
    // Has to come before the edits below, which empty the cell.
    slot.original = serialised(cell);
    QDomDocument doc = cell.ownerDocument();
    for (const char *attribute : valueAttributes)
        cell.removeAttribute(QLatin1String(attribute));
    QDomElement paragraph = paragraphLike(doc, clearCell(cell));
    paragraph.appendChild(doc.createProcessingInstruction(markerName, QString()));
    // The attribute marks the place for the value attributes, and the instruction, after any
    // notes, the place for the paragraphs. Their written forms differ, so each split finds only
    // its own. Wherever QDom puts the attribute in the start tag, the others end up in open or
    // content.
    cell.setAttribute(markerName, QString());
    cell.appendChild(doc.createProcessingInstruction(markerName, QString()));

    const QStringList tag = splitAt(serialised(cell), markerName + QLatin1String("=\"\""), 1);
    const QStringList content = tag.isEmpty() ? QStringList() : splitAt(tag.last(), marker, 1);
    const QStringList lines = splitAt(serialised(paragraph), marker, 1);
    if (content.isEmpty() || lines.isEmpty())
        return false;
    slot.open = tag.first();
    slot.content = content.first();
    slot.close = content.last();
    slot.paragraphOpen = lines.first();
    slot.paragraphClose = lines.last();
    m_slots.append(slot);
    return true;
}

void RowWriter::write(const QStringList &values, QString &out) const
{
    // Needs isValid to hold, as first() expects a piece. Pieces and slots alternate: piece 0, slot
    // 0, piece 1 and so on.
    out += m_pieces.first();
    for (int i = 0; i < m_slots.size(); ++i) {
        writeCell(m_slots.at(i), values, out);
        out += m_pieces.at(i + 1);
    }
}

void RowWriter::writeCell(const Slot &slot, const QStringList &values, QString &out) const
{
    if (slot.index >= values.size()) {
        out += slot.original;
        return;
    }
    QString text = values.at(slot.index);
    QString number;
    // Values 2 to 4 are stored as numbers when they look like one. With a comma as decimal point,
    // "12,50" gets the value 12.50 while the paragraph still shows "12,50".
    if (slot.index >= 2 && slot.index <= 4 && m_number.match(text).hasMatch()) {
        number = text;
        number.replace(m_decimalPoint, QLatin1Char('.'));
        bool ok = false;
        number.toDouble(&ok);
        // A number beyond the range of a double is written as a string instead.
        if (!ok)
            number.clear();
    } else if (slot.index == 5 && text.startsWith(QLatin1Char('\''))) {
        // One leading apostrophe is dropped here, so "'007" is shown as "007"; other columns keep
        // theirs.
        text.remove(0, 1);
    }
    out += slot.open;
    // An empty text gets neither a value type nor a paragraph, which leaves the cell blank apart
    // from its notes.
    if (!number.isEmpty())
        out += QLatin1String("office:value-type=\"float\" office:value=\"") +
               attributeEscaped(number) + QLatin1Char('"');
    else if (!text.isEmpty())
        out += QLatin1String("office:value-type=\"string\"");
    out += slot.content;
    if (!text.isEmpty()) {
        // The same steps as in writeParagraphs, but nothing here passes through QDom, so the plain
        // text must be escaped on the spot.
        for (const QString &line : cleanText(text).split(QLatin1Char('\n'))) {
            out += slot.paragraphOpen;
            splitLine(
                line, [&](const QString &plain) { out += plain.toHtmlEscaped(); },
                [&](int count) {
                    out += count > 1 ? QStringLiteral("<text:s text:c=\"%1\"/>").arg(count)
                                     : QStringLiteral("<text:s/>");
                },
                [&] { out += QLatin1String("<text:tab/>"); });
            out += slot.paragraphClose;
        }
    }
    out += slot.close;
}

int columnIndex(const QString &letters)
{
    // Base 26 with A as 1: "L" sums to 12 and gives 11, "AA" sums to 27 and gives 26.
    int index = 0;
    for (QChar c : letters)
        index = index * 26 + (c.toUpper().unicode() - 'A' + 1);
    return index - 1;
}

QString unquoteSheet(QString sheet)
{
    if (sheet.startsWith(QLatin1Char('$')))
        sheet.remove(0, 1);
    // Inside the quotes an apostrophe is doubled: "$'It''s'" becomes "It's".
    if (sheet.size() >= 2 && sheet.startsWith(QLatin1Char('\'')) &&
        sheet.endsWith(QLatin1Char('\''))) {
        sheet = sheet.mid(1, sheet.size() - 2);
        sheet.replace(QLatin1String("''"), QLatin1String("'"));
    }
    return sheet;
}

// "$A$11" gives the groups "$A$", "A" and "11". The first keeps the dollar signs, so a shifted
// address is that group plus the new row number.
const QRegularExpression &cellPattern()
{
    static const QRegularExpression re(QStringLiteral("^(\\$?([A-Za-z]+)\\$?)(\\d+)$"));
    return re;
}

// "$Sheet.$A$11:.$L$11" split into its sheet and cell parts; a part without a sheet belongs
// to the sheet of the part before it.
struct AddressPart
{
    // Tells ".$L$11" from "$L$11", so that shiftRangesBelow can write a part back in its own form.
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
        // The last dot counts, since a sheet name may hold dots itself.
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

} // namespace

// Fails as well when the document has no sheet, so after a success firstSheet is not null.
bool OdsContent::parse(const QByteArray &xml)
{
    // The SAX reader keeps blank-only text nodes, which are content in a paragraph.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QXmlInputSource source;
    source.setData(xml);
    QXmlSimpleReader reader;
    // With namespace handling off, names keep their prefix, as in "table:table-row", which is how
    // they are compared here, and the xmlns declarations stay as attributes.
    reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespaces"), false);
    reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespace-prefixes"), true);
    const bool ok = m_doc.setContent(&source, &reader);
    QT_WARNING_POP
    return ok && !firstSheet().isNull();
}

QDomElement OdsContent::firstSheet() const
{
    // A lookup on a null element gives null again, so a missing level needs no test of its own.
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

// The first range of that name decides, even if its address cannot be read. Rows and columns count
// from 0: "$A$11:$L$11" gives row 10 and columns 0 to 11. Use range only after true, as it may be
// written to before a refusal.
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
            // An address of one cell serves as both corners.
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
    // Collected anew on each call, because an earlier call may have split a run and added
    // elements.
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
    const QDomElement cell = cellElement(rowElement(row), column);
    return cell.isNull() ? QString() : textOfCell(cell);
}

QByteArray OdsContent::filled(const QStringList &header, const QList<QStringList> &rows,
                              QChar decimalPoint) const
{
    OdsContent work;
    // Copying the QDomDocument alone would share its nodes. The deep clone leaves the template as
    // it was for the next call.
    work.m_doc = m_doc.cloneNode(true).toDocument();
    return work.fill(header, rows, decimalPoint);
}

QByteArray OdsContent::fill(const QStringList &header, const QList<QStringList> &rows,
                            QChar decimalPoint)
{
    // Written as UTF-8 whatever the template declared, so the declaration must say so.
    QDomProcessingInstruction declaration = m_doc.firstChild().toProcessingInstruction();
    if (declaration.target() == QLatin1String("xml"))
        declaration.setData(QStringLiteral("version=\"1.0\" encoding=\"UTF-8\""));

    const QString sheet = sheetName();
    // Ranges on other sheets are passed over, because rowElement looks only at the first one.
    for (int i = 0; i < 10; ++i) {
        Range range;
        if (namedRange(QStringLiteral("data%1").arg(i), &range) && range.sheet == sheet)
            fillHeader(range, header);
    }

    Range dataRow;
    if (!namedRange(QStringLiteral("datarow"), &dataRow) || dataRow.sheet != sheet)
        return m_doc.toByteArray(-1);
    // rowElement cuts the row out of a repeated run, so its text stands for one row per record.
    // With no records the row stays in the sheet, tokens included.
    QDomElement templateRow = rowElement(dataRow.row1);
    if (templateRow.isNull() || rows.isEmpty())
        return m_doc.toByteArray(-1);
    // The first record takes the template row's place, so only the others push rows down: 5
    // records shift by 4.
    if (rows.size() > 1)
        shiftRangesBelow(dataRow.row1, rows.size() - 1);

    const RowWriter writer(templateRow, decimalPoint);
    const QDomNode marker = m_doc.createProcessingInstruction(markerName, QString());
    templateRow.parentNode().replaceChild(marker, templateRow);
    // Exactly one marker must be found. A template that holds the same instruction itself gives
    // more parts, and the result is then empty.
    const QStringList around = splitAt(m_doc.toString(-1), serialised(marker), 1);
    if (!writer.isValid() || around.isEmpty())
        return QByteArray();
    QString xml = around.first();
    for (const QStringList &values : rows)
        writer.write(values, xml);
    xml += around.last();
    return xml.toUtf8();
}

void OdsContent::fillHeader(const Range &range, const QStringList &header)
{
    for (int r = range.row1; r <= range.row2; ++r) {
        const QDomElement row = rowElement(r);
        if (row.isNull())
            continue;
        for (int c = range.column1; c <= range.column2; ++c) {
            const QDomElement cell = cellElement(row, c);
            // Covered cells are hidden, so their text is left alone.
            if (cell.isNull() || cell.tagName() != tableCell)
                continue;
            const QString original = textOfCell(cell);
            const QString text = HeaderTokens::filled(original, header);
            // Rewriting drops spans and other inner formatting, so a cell whose text does not
            // change is not touched.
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
                // Rows are compared from 0 but written from 1. With row 10 and count 4, "$A$13"
                // becomes "$A$17", while "$A$11" stays. Each corner is judged alone, so a range
                // that spans the data row grows. Cells of other sheets, or in another form, pass
                // unchanged.
                if (m.hasMatch() && part.sheet == sheet && m.captured(3).toInt() - 1 > row)
                    cell = m.captured(1) + QString::number(m.captured(3).toInt() + count);
                rebuilt.append(part.dotted ? part.sheetText + QLatin1Char('.') + cell : cell);
            }
            e.setAttribute(attribute, rebuilt.join(QLatin1Char(':')));
        }
    }
}
