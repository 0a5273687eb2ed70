/*
 * Loads a flat ODF text into a list of paragraphs and tables and lets callers address it by
 * character position. loadFodt() descends from blocks to rows to the text of each paragraph. The
 * position methods all walk the result through visit(), so they agree on one numbering, the one
 * text() spells out. Positions are computed afresh on each walk, so an edit makes positions
 * obtained earlier for later text stale.
 */
#include "documentdata.h"

#include "flatodfreader.h"

#include <QDomDocument>
#include <QFile>
#include <functional>

namespace {

// Visits every paragraph and cell in document order with its start position, the index of
// its block, and for a cell the table, line and column (-1 for a paragraph). Stops when the
// visitor returns false.
using Visitor =
    std::function<bool(const QString &text, int start, int block, int table, int row, int column)>;

// Each text takes its length plus one position for its end mark. A paragraph "ab" followed by a
// row with the cells "c" and "" gives the starts 0, 3 and 5, and the next block starts at 6.
void visit(const DocumentData &doc, const Visitor &f)
{
    int position = 0;
    for (int b = 0; b < doc.blocks.size(); ++b) {
        const DocumentData::Block &block = doc.blocks[b];
        if (block.table < 0) {
            if (!f(block.text, position, b, -1, -1, -1))
                return;
            position += block.text.size() + 1;
            continue;
        }
        const auto &rows = doc.tables[block.table].rows;
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c) {
                if (!f(rows[r][c], position, b, block.table, r, c))
                    return;
                position += rows[r][c].size() + 1;
            }
    }
}

// Calls itself for nested elements such as spans, so their text lands in place. Annotations are
// left out and take up no positions.
QString paragraphText(const QDomElement &element)
{
    QString text;
    for (QDomNode n = element.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isText()) {
            text += n.toText().data();
        } else if (n.isElement()) {
            const QDomElement e = n.toElement();
            // One element stands for a run of spaces. A missing count means 1, and qMax() turns a
            // zero, negative or unreadable count into 1 as well.
            if (e.tagName() == QLatin1String("text:s"))
                text += QString(qMax(1, e.attribute(QStringLiteral("text:c"), "1").toInt()), ' ');
            else if (e.tagName() == QLatin1String("text:tab"))
                text += QLatin1Char('\t');
            else if (e.tagName() == QLatin1String("text:line-break"))
                text += QLatin1Char('\v');
            else if (!e.tagName().startsWith(QLatin1String("office:annotation")))
                text += paragraphText(e);
        }
    }
    return text;
}

// Goes down through lists and sections but not into a table, so a table nested in a cell adds
// nothing to the text of that cell.
void collectParagraphs(const QDomElement &parent, QStringList *out)
{
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == QLatin1String("text:p") || e.tagName() == QLatin1String("text:h"))
            *out << paragraphText(e);
        else if (e.tagName().startsWith(QLatin1String("text:list")) ||
                 e.tagName() == QLatin1String("text:section"))
            collectParagraphs(e, out);
    }
}

void collectRows(const QDomElement &parent, DocumentData::Table *table)
{
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == QLatin1String("table:table-row")) {
            QStringList cells;
            // Only real cells are taken. A position covered by a merged cell has a different tag,
            // so a column index counts the cells present in that row, not the grid columns.
            for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
                if (c.tagName() == QLatin1String("table:table-cell")) {
                    QStringList paragraphs;
                    collectParagraphs(c, &paragraphs);
                    // The separator takes one position like any other character: the paragraphs
                    // "a" and "b" make a cell of length 3.
                    cells << paragraphs.join(QLatin1Char('\r'));
                }
            table->rows << cells;
        } else if (e.tagName().startsWith(QLatin1String("table:table-header-rows")) ||
                   e.tagName() == QLatin1String("table:table-rows")) {
            // Header rows and row groups are flattened into the same list, so row 0 is the header
            // row if there is one.
            collectRows(e, table);
        }
    }
}

void collectBlocks(const QDomElement &parent, DocumentData *doc)
{
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == QLatin1String("table:table")) {
            DocumentData::Table table;
            collectRows(e, &table);
            // The block stores the index that the table gets in the next statement, so it has to
            // be added before doc->tables grows.
            doc->blocks << DocumentData::Block{doc->tables.size(), QString()};
            doc->tables << table;
        } else if (e.tagName() == QLatin1String("text:p") ||
                   e.tagName() == QLatin1String("text:h")) {
            doc->blocks << DocumentData::Block{-1, paragraphText(e)};
        } else if (e.tagName().startsWith(QLatin1String("text:list")) ||
                   e.tagName() == QLatin1String("text:section") ||
                   e.tagName() == QLatin1String("text:list-item")) {
            collectBlocks(e, doc);
        }
    }
}

} // namespace

bool DocumentData::loadFodt(const QString &path, DocumentData *document, QString *error)
{
    QFile file(path);
    QDomDocument dom;
    // On failure the caller's document keeps its old content; it is cleared only after the file
    // has been read.
    if (!file.open(QIODevice::ReadOnly) || !FlatOdfReader::read(&file, &dom, error))
        return false;
    *document = DocumentData();
    const QDomNodeList bodies = dom.elementsByTagName(QStringLiteral("office:text"));
    if (bodies.isEmpty()) {
        *error = QStringLiteral("no text body");
        return false;
    }
    // Only the first text body is used.
    collectBlocks(bodies.at(0).toElement(), document);
    return true;
}

QString DocumentData::text() const
{
    QString text;
    visit(*this, [&text](const QString &segment, int, int, int, int, int column) {
        // The paragraph "ab" and the cells "c" and "" become "ab\rc\a\a": six characters, matching
        // the positions visit() hands out. There is no extra mark at the end of a row.
        text += segment + QLatin1Char(column < 0 ? '\r' : '\a');
        return true;
    });
    return text;
}

bool DocumentData::replace(int start, int end, const QString &text)
{
    QString *segment = nullptr;
    int offset = 0;
    visit(*this, [&](const QString &current, int from, int b, int t, int r, int c) {
        // The range has to lie within one paragraph or cell, and its end mark is out of reach.
        // With "ab" at 0, the range 1 to 3 is refused, while 2 to 2 appends to the text.
        if (start < from || end > from + current.size())
            return true;
        // The visitor gets a read-only text, so the same string is looked up again through the
        // indexes to be able to change it.
        segment = t < 0 ? &blocks[b].text : &tables[t].rows[r][c];
        offset = from;
        return false;
    });
    // A reversed range can pass the test in the visitor, so it is turned away here before a
    // negative length reaches replace().
    if (!segment || start > end)
        return false;
    segment->replace(start - offset, end - start, text);
    return true;
}

// The end lies before the cell's end mark. If there is no such cell, a default-constructed Span
// comes back.
DocumentData::Span DocumentData::cellSpan(int table, int row, int column) const
{
    Span span;
    visit(*this, [&](const QString &segment, int from, int, int t, int r, int c) {
        if (t == table && r == row && c == column) {
            span = {from, from + int(segment.size())};
            return false;
        }
        return true;
    });
    return span;
}

DocumentData::Span DocumentData::rowSpan(int table, int row) const
{
    const int last = tables[table].rows[row].size() - 1;
    // Adding 1 takes in the end mark of the last cell, so a row's end is the start of whatever
    // follows. The cells "c" and "" starting at 3 give 3 to 6. The table and row must exist, and
    // the row needs at least one cell.
    return {cellSpan(table, row, 0).start, cellSpan(table, row, last).end + 1};
}

bool DocumentData::lineAt(int position, int *table, int *row) const
{
    bool found = false;
    visit(*this, [&](const QString &segment, int from, int, int t, int r, int) {
        // The end mark still belongs to its text, hence <= here.
        if (position >= from && position <= from + segment.size()) {
            // In a paragraph the result is false and both outputs become -1; past the end of the
            // document they are left untouched.
            found = t >= 0;
            *table = t;
            *row = r;
            return false;
        }
        return true;
    });
    return found;
}

// The new rows get as many cells as the row at below, which must exist. Every empty cell takes one
// position, so two rows of three cells move all later text by 6.
void DocumentData::insertRows(int table, int below, int count)
{
    auto &rows = tables[table].rows;
    QStringList empty;
    for (int i = 0; i < rows[below].size(); ++i)
        empty << QString();
    // The rows are identical, so inserting each at the same index gives the right result.
    for (int i = 0; i < count; ++i)
        rows.insert(below + 1, empty);
}
