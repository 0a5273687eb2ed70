#ifndef ODSCONTENT_H
#define ODSCONTENT_H

#include <QByteArray>
#include <QDomDocument>
#include <QList>
#include <QStringList>

// The content.xml of a spreadsheet, filled the way the spreadsheet template expects: header
// tokens "$N" inside the named ranges "data0" to "data9", the row of the named range "datarow"
// copied once per row with its cells "rN" replaced, everything below moving down.
class OdsContent
{
public:
    bool parse(const QByteArray &xml);

    // The first sheet filled, as a content.xml; the document itself stays as parsed. Row values
    // 2 to 4 become number cells when they read wholly as a number with the given decimal
    // separator. Empty when the template holds the marker the rows are written at.
    QByteArray filled(const QStringList &header, const QList<QStringList> &rows,
                      QChar decimalPoint) const;

    // The text of a cell as a user sees it, lines joined by "\n"; empty when there is no cell.
    QString cellText(int row, int column);

    // Text as the document can store it: line ends as "\n", characters that XML 1.0 cannot
    // carry left out.
    static QString storableText(const QString &text);

private:
    struct Range
    {
        QString sheet;
        int row1 = 0, column1 = 0, row2 = 0, column2 = 0;
    };

    QByteArray fill(const QStringList &header, const QList<QStringList> &rows, QChar decimalPoint);
    QDomElement firstSheet() const;
    QString sheetName() const;
    QList<QDomElement> namedRanges() const;
    bool namedRange(const QString &name, Range *range) const;
    QDomElement rowElement(int row);
    QDomElement cellElement(const QDomElement &row, int column);
    void fillHeader(const Range &range, const QStringList &header);
    void shiftRangesBelow(int row, int count);

    QDomDocument m_doc;
};

#endif
