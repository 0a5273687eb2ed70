#include "odscontent.h"

#include "reports/headertokens.h"

#include <QRegularExpression>
#include <QXmlInputSource>
#include <QXmlSimpleReader>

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

} // namespace

bool OdsContent::parse(const QByteArray &xml)
{
    // The SAX reader keeps blank-only text nodes, which are content in a paragraph.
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
    return m_doc.toByteArray(-1);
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
    const QDomElement cell = cellElement(rowElement(row), column);
    return cell.isNull() ? QString() : textOfCell(cell);
}

void OdsContent::fill(const QStringList &header, const QList<QStringList> &rows, QChar decimalPoint)
{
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

    QList<QDomElement> filled{templateRow};
    QDomNode after = templateRow;
    for (int i = 1; i < rows.size(); ++i) {
        QDomElement copy = templateRow.cloneNode(true).toElement();
        templateRow.parentNode().insertAfter(copy, after);
        after = copy;
        filled.append(copy);
    }
    if (rows.size() > 1)
        shiftRangesBelow(dataRow.row1, rows.size() - 1);

    for (int j = 0; j < rows.size(); ++j)
        fillRow(filled.at(j), rows.at(j), decimalPoint);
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
            const QString original = textOfCell(cell);
            const QString text = HeaderTokens::filled(original, header);
            if (text != original)
                writeParagraphs(m_doc, cell, text);
        }
    }
}

void OdsContent::fillRow(const QDomElement &row, const QStringList &values, QChar decimalPoint)
{
    static const QRegularExpression token(QStringLiteral("^r(\\d+)$"));
    // Compiled once per decimal separator rather than once per row.
    static QChar numberPoint;
    static QRegularExpression number;
    if (number.pattern().isEmpty() || numberPoint != decimalPoint) {
        numberPoint = decimalPoint;
        number = QRegularExpression(QStringLiteral("^-?\\d+(?:%1\\d+)?$")
                                        .arg(QRegularExpression::escape(QString(decimalPoint))));
    }
    // As in the spreadsheet program's own filler: the scan gives up after eleven empty cells.
    int allowance = 10;
    for (const QDomElement &cell : cellsOf(row)) {
        const int count = repeatCount(cell, columnsRepeated);
        const QString text = cell.tagName() == coveredCell ? QString() : textOfCell(cell);
        if (text.isEmpty()) {
            allowance -= count;
            if (allowance < 0)
                break;
            continue;
        }
        allowance = 10;
        const auto m = token.match(text);
        bool ok = false;
        const int index = m.hasMatch() ? m.captured(1).toInt(&ok) : -1;
        if (!ok || index < 0 || index >= values.size())
            continue;
        QString value = values.at(index);
        bool isNumber = false;
        QString numeric;
        if (index >= 2 && index <= 4 && number.match(value).hasMatch()) {
            numeric = value;
            numeric.replace(decimalPoint, QLatin1Char('.'));
            numeric.toDouble(&isNumber);
        } else if (index == 5 && value.startsWith(QLatin1Char('\''))) {
            value.remove(0, 1);
        }
        setCellValue(cell, value, isNumber, numeric);
    }
}

void OdsContent::setCellValue(QDomElement cell, const QString &text, bool number,
                              const QString &value)
{
    for (const char *attribute :
         {"office:value-type", "office:value", "office:date-value", "office:time-value",
          "office:boolean-value", "office:string-value", "office:currency", "table:formula",
          "calcext:value-type"})
        cell.removeAttribute(QLatin1String(attribute));
    writeParagraphs(m_doc, cell, text);
    if (text.isEmpty())
        return;
    cell.setAttribute(QStringLiteral("office:value-type"),
                      number ? QStringLiteral("float") : QStringLiteral("string"));
    if (number)
        cell.setAttribute(QStringLiteral("office:value"), value);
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
