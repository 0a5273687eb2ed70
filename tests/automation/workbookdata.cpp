/*
 * Builds a workbook in memory from a flat ODF spreadsheet and keeps it consistent when rows are
 * inserted. loadFods() walks the sheets, rows and cells of the XML, turns formulas and range
 * addresses into Excel's notation, and resolves named ranges last, once the sheets are known. Rows
 * and columns count from 1; cells are keyed by row and column, while areas are QRects with the
 * column as x and the row as y. insertRows() sends cells, merges, row sets, names and formulas
 * through the same shift rule, so they keep matching each other.
 */
#include "workbookdata.h"

#include "flatodfreader.h"

#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>

namespace {

// The row at the insertion point moves too: with at 11 and count 2, row 10 stays and row 11
// becomes 13.
int shifted(int row, int at, int count)
{
    return row >= at ? row + count : row;
}

// Top and bottom move independently, so an insertion inside an area stretches it. For at 11 and
// count 2, rows 10 to 12 become 10 to 14, rows 11 to 12 become 13 to 14, and an area ending at row
// 10 stays as it is.
QRect shiftedArea(const QRect &area, int at, int count)
{
    return QRect(QPoint(area.left(), shifted(area.top(), at, count)),
                 QPoint(area.right(), shifted(area.bottom(), at, count)));
}

// The text of a cell or paragraph: paragraphs on separate lines, ODF's space elements expanded.
QString elementText(const QDomElement &element)
{
    QString text;
    for (QDomNode n = element.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isText()) {
            text += n.toText().data();
        } else if (n.isElement()) {
            const QDomElement e = n.toElement();
            // One element stands for a run of spaces, with the count in text:c and 1 if that is
            // absent. qMax still yields one space for a count of 0 or one that can't be read.
            if (e.tagName() == QLatin1String("text:s"))
                text += QString(qMax(1, e.attribute(QStringLiteral("text:c"), "1").toInt()), ' ');
            else if (e.tagName() == QLatin1String("text:tab"))
                text += QLatin1Char('\t');
            else if (e.tagName() == QLatin1String("text:line-break"))
                text += QLatin1Char('\n');
            else
                text += elementText(e);
        }
    }
    return text;
}

QString cellText(const QDomElement &cell)
{
    QStringList paragraphs;
    // Looks at direct children alone, so paragraphs nested in other elements, such as a cell's
    // annotation, don't get into its text. A cell without paragraphs gives an empty string.
    for (QDomElement p = cell.firstChildElement(); !p.isNull(); p = p.nextSiblingElement())
        if (p.tagName() == QLatin1String("text:p") || p.tagName() == QLatin1String("text:h"))
            paragraphs << elementText(p);
    return paragraphs.join(QLatin1Char('\n'));
}

// "of:=SUM([.K11:.K12])" -> "=SUM(K11:K12)"
QString excelFormula(QString formula)
{
    // Text without the prefix goes through the same bracket replacement.
    if (formula.startsWith(QLatin1String("of:")))
        formula.remove(0, 3);
    static const QRegularExpression bracket(QStringLiteral("\\[([^\\]]*)\\]"));
    QString out;
    int last = 0;
    auto it = bracket.globalMatch(formula);
    while (it.hasNext()) {
        const auto m = it.next();
        out += formula.mid(last, m.capturedStart() - last);
        QStringList ends = m.captured(1).split(QLatin1Char(':'));
        // Drops what stands before the last dot, so ".K11" becomes "K11". Without a dot
        // lastIndexOf gives -1, mid starts at 0 and the end stays whole.
        for (QString &end : ends)
            end = end.mid(end.lastIndexOf(QLatin1Char('.')) + 1);
        out += ends.join(QLatin1Char(':'));
        // Marks how far the input has been copied; text between the brackets and after the last
        // one is taken over unchanged.
        last = m.capturedEnd();
    }
    return out + formula.mid(last);
}

// "$Лист1.$A$11:.$L$11" -> sheet name and area
bool parseOdfRange(const QString &text, QString *sheet, QRect *area)
{
    const QStringList ends = text.split(QLatin1Char(':'));
    QStringList cells;
    for (const QString &end : ends) {
        // The last dot separates sheet and cell, so a sheet name may itself contain dots. In
        // ".$L$11" the dot is at 0 and there is no name to take.
        const int dot = end.lastIndexOf(QLatin1Char('.'));
        // The first name found wins, so the caller has to pass an empty string. Dollar signs and
        // quotes are not part of the name.
        if (dot > 0 && sheet->isEmpty())
            *sheet = end.left(dot).remove(QLatin1Char('$')).remove(QLatin1Char('\''));
        cells << end.mid(dot + 1);
    }
    *area = WorkbookData::parseAddress(cells.join(QLatin1Char(':')));
    return !area->isNull();
}

} // namespace

// Creates the cell if it isn't there yet. The formula has to go, since the cell now holds plain
// text and insertRows() would otherwise go on rewriting it.
void WorkbookData::Sheet::setText(int row, int column, const QString &text)
{
    Cell &cell = cells[{row, column}];
    cell.text = text;
    cell.formula.clear();
}

// A cell outside all merges comes back as an area of one by one, so callers can treat both cases
// alike. Note the swapped order: contains() takes x, the column, first.
QRect WorkbookData::Sheet::mergeAt(int row, int column) const
{
    for (const QRect &m : merges)
        if (m.contains(column, row))
            return m;
    return QRect(column, row, 1, 1);
}

// Reads the letters as a number in base 26 with digits 1 to 26: "AB" is 1 * 26 + 2 = 28. Returns 0
// for an empty string, a character outside A to Z (lower case included) or a column past
// maxColumn. Testing the limit inside the loop stops long input before n can overflow.
int WorkbookData::columnNumber(const QString &letters)
{
    int n = 0;
    for (const QChar c : letters) {
        if (c < 'A' || c > 'Z')
            return 0;
        n = n * 26 + (c.unicode() - 'A' + 1);
        if (n > maxColumn)
            return 0;
    }
    return n;
}

// Accepts cells, ranges, whole columns and whole rows, with or without dollar signs and in either
// case. What it can't read gives a null QRect, which callers test with isNull().
QRect WorkbookData::parseAddress(const QString &address)
{
    static const QRegularExpression cellRe(QStringLiteral("^([A-Z]*)(\\d*)$"));
    QStringList ends = address.toUpper().remove(QLatin1Char('$')).split(QLatin1Char(':'));
    // A single address is treated as a range from itself to itself, so "L" is handled as "L:L".
    if (ends.size() == 1)
        ends << ends.first();
    if (ends.size() != 2)
        return {};
    int cols[2], rows[2];
    for (int i = 0; i < 2; ++i) {
        const auto m = cellRe.match(ends[i]);
        if (!m.hasMatch() || ends[i].isEmpty())
            return {};
        // A missing part opens the range to the sheet's edge, 1 for the first end and the maximum
        // for the second: "3:5" covers columns 1 to maxColumn.
        cols[i] = m.captured(1).isEmpty() ? (i ? maxColumn : 1) : columnNumber(m.captured(1));
        // Digits that don't fit an int read as 0 and are refused below together with row 0.
        rows[i] = m.captured(2).isEmpty() ? (i ? maxRow : 1) : m.captured(2).toInt();
        if (m.captured(1).isEmpty() && m.captured(2).isEmpty())
            return {};
    }
    // "L" alone is a column, "12" alone a row.
    if (cols[0] <= 0 || cols[1] <= 0 || rows[0] <= 0 || rows[1] <= 0)
        return {};
    // Puts the corners in order, so "C5:A2" gives columns 1 to 3 and rows 2 to 5, the same as
    // "A2:C5".
    return QRect(QPoint(qMin(cols[0], cols[1]), qMin(rows[0], rows[1])),
                 QPoint(qMax(cols[0], cols[1]), qMax(rows[0], rows[1])));
}

// Rewrites the row number of each matched reference with what f returns and copies the rest. The
// flag tells f whether a dollar sign stood before the row: "=SUM(K11:$K$12)" leads to f(11, false)
// and f(12, true).
QString WorkbookData::mapRows(const QString &formula,
                              const std::function<int(int row, bool fixed)> &f)
{
    static const QRegularExpression ref(QStringLiteral("(\\$?[A-Z]{1,3})(\\$?)(\\d+)"));
    QString out;
    int last = 0;
    auto it = ref.globalMatch(formula);
    while (it.hasNext()) {
        const auto m = it.next();
        out += formula.mid(last, m.capturedStart() - last);
        out += m.captured(1) + m.captured(2) +
               QString::number(f(m.captured(3).toInt(), !m.captured(2).isEmpty()));
        last = m.capturedEnd();
    }
    return out + formula.mid(last);
}

// The row numbered at and those below it move down by count, leaving the new rows without cells.
// The sheet index must be valid, as it isn't checked.
void WorkbookData::insertRows(int sheetIndex, int at, int count)
{
    Sheet &sheet = sheets[sheetIndex];
    // Collected in a new map, because moving cells within the old one could overwrite some not yet
    // moved: with a count of 1, row 11 would land on row 12.
    QMap<QPair<int, int>, Cell> cells;
    for (auto it = sheet.cells.cbegin(); it != sheet.cells.cend(); ++it)
        cells.insert({shifted(it.key().first, at, count), it.key().second}, it.value());
    sheet.cells = cells;
    for (QRect &m : sheet.merges)
        m = shiftedArea(m, at, count);
    for (QSet<int> *rows : {&sheet.hiddenRows, &sheet.autoFitRows}) {
        QSet<int> moved;
        for (int r : qAsConst(*rows))
            moved.insert(shifted(r, at, count));
        *rows = moved;
    }
    // Names on other sheets keep their areas, as their rows haven't moved.
    for (Name &name : names)
        if (name.sheet == sheetIndex)
            name.area = shiftedArea(name.area, at, count);
    // The dollar flag is ignored on purpose of the insertion itself: the referenced cell moves
    // either way, so with at 12 and count 2 both K12 and $K$12 end up at row 14.
    for (Sheet &s : sheets)
        for (Cell &cell : s.cells)
            if (!cell.formula.isEmpty())
                cell.formula =
                    mapRows(cell.formula, [&](int row, bool) { return shifted(row, at, count); });
}

bool WorkbookData::loadFods(const QString &path, WorkbookData *book, QString *error)
{
    QFile file(path);
    QDomDocument doc;
    // The book is reset after this check, so a file that can't be read leaves its old content in
    // place.
    if (!file.open(QIODevice::ReadOnly) || !FlatOdfReader::read(&file, &doc, error))
        return false;
    *book = WorkbookData();
    const QDomNodeList tables = doc.elementsByTagName(QStringLiteral("table:table"));
    for (int t = 0; t < tables.size(); ++t) {
        const QDomElement table = tables.at(t).toElement();
        Sheet sheet;
        sheet.name = table.attribute(QStringLiteral("table:name"));
        int column = 1;
        for (QDomElement c = table.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
            if (c.tagName() != QLatin1String("table:table-column"))
                continue;
            const int repeat =
                c.attribute(QStringLiteral("table:number-columns-repeated"), "1").toInt();
            // The column counter holds the first column of the run. If a visible run of 3 is
            // followed by a collapsed run of 2, columns 4 and 5 are hidden.
            if (c.attribute(QStringLiteral("table:visibility")) == QLatin1String("collapse"))
                for (int i = 0; i < repeat; ++i)
                    sheet.hiddenColumns.insert(column + i);
            column += repeat;
        }
        int row = 1;
        // Searches at any depth, so rows inside header or group elements are found too, in
        // document order.
        const QDomNodeList rows = table.elementsByTagName(QStringLiteral("table:table-row"));
        for (int r = 0; r < rows.size(); ++r) {
            const QDomElement rowElement = rows.at(r).toElement();
            const int rowRepeat =
                rowElement.attribute(QStringLiteral("table:number-rows-repeated"), "1").toInt();
            const bool hidden = rowElement.attribute(QStringLiteral("table:visibility")) ==
                                QLatin1String("collapse");
            // One pass over the row's cells; repeated rows take the same content.
            QMap<int, Cell> content;
            // Merges are noted with row 0 and moved to their real row below, since one row element
            // may stand for several rows.
            QVector<QRect> spans;
            int col = 1;
            for (QDomElement c = rowElement.firstChildElement(); !c.isNull();
                 c = c.nextSiblingElement()) {
                const int repeat =
                    c.attribute(QStringLiteral("table:number-columns-repeated"), "1").toInt();
                if (c.tagName() == QLatin1String("table:table-cell")) {
                    const QString text = cellText(c);
                    const QString formula = c.attribute(QStringLiteral("table:formula"));
                    const int spanC =
                        c.attribute(QStringLiteral("table:number-columns-spanned"), "1").toInt();
                    const int spanR =
                        c.attribute(QStringLiteral("table:number-rows-spanned"), "1").toInt();
                    // Plain empty cells just advance the column, which passes a long filler run in
                    // one step. An empty cell with a span goes on, because its merge has to be
                    // recorded.
                    if (text.isEmpty() && formula.isEmpty() && spanC == 1 && spanR == 1) {
                        col += repeat;
                        continue;
                    }
                    for (int k = 0; k < repeat && col <= maxColumn; ++k, ++col) {
                        if (!text.isEmpty() || !formula.isEmpty())
                            content.insert(
                                col, {text, formula.isEmpty() ? QString() : excelFormula(formula)});
                        if (spanC > 1 || spanR > 1)
                            spans << QRect(col, 0, spanC, spanR);
                    }
                } else if (c.tagName() == QLatin1String("table:covered-table-cell")) {
                    // Cells hidden under a merge take up columns but add no content; without this
                    // step the cells after them would land too far left.
                    col += repeat;
                }
            }
            const bool empty = content.isEmpty() && spans.isEmpty();
            for (int i = 0; i < rowRepeat && row <= maxRow; ++i, ++row) {
                // Passes a whole run of empty visible rows at once: a run of 5 starting at row 12
                // leaves row at 17. The break skips the loop's own increment, so the full count is
                // added here.
                if (empty && !hidden) {
                    row += rowRepeat - i;
                    break;
                }
                // Limits a hidden run to its first 1000 rows, so a hidden tail reaching to the
                // sheet's end doesn't fill the set.
                if (hidden && i < 1000)
                    sheet.hiddenRows.insert(row);
                for (auto it = content.cbegin(); it != content.cend(); ++it)
                    sheet.cells.insert({row, it.key()}, it.value());
                // Adds the real row to the 0 noted above: a merge two rows high in row 7 covers
                // rows 7 and 8. Repeated rows get a merge of their own.
                for (const QRect &span : qAsConst(spans))
                    sheet.merges << span.translated(0, row);
            }
        }
        book->sheets << sheet;
    }
    const QDomNodeList ranges = doc.elementsByTagName(QStringLiteral("table:named-range"));
    for (int i = 0; i < ranges.size(); ++i) {
        const QDomElement e = ranges.at(i).toElement();
        QString sheetName;
        Name name;
        // A named range whose address can't be read as cells is left out, and loading goes on.
        if (!parseOdfRange(e.attribute(QStringLiteral("table:cell-range-address")), &sheetName,
                           &name.area))
            continue;
        // Needs the sheets loaded above, since the name is stored with the sheet's index. Without
        // a match, name.sheet keeps its initial value.
        for (int s = 0; s < book->sheets.size(); ++s)
            if (book->sheets[s].name == sheetName)
                name.sheet = s;
        // Keys are in lower case, so lookups have to convert the name first.
        book->names.insert(e.attribute(QStringLiteral("table:name")).toLower(), name);
    }
    return true;
}
