#ifndef EXPORTPAYLOAD_H
#define EXPORTPAYLOAD_H

#include <QList>
#include <QStringList>
#include <QVariantMap>

// The project record flattened for the office fillers: ten header values, addressed by the
// templates as $0 to $9, and six values per project list row, addressed as r0 to r5. Tokens
// stop at $9: a filler replaces $1 before $10 would be seen.
class ExportPayload
{
public:
    enum Header
    {
        Title,
        Number,
        Date,
        Name,
        Phone,
        Email,
        Total,
        Currency,
        Supplier,
        Totals,
        HeaderCount
    };
    enum Row
    {
        Articul,
        Caption,
        Price,
        Amount,
        Summ,
        RowNumber,
        RowValueCount
    };

    static ExportPayload fromRecord(int type, const QVariantMap &record);

    // For the spreadsheet types 0 and 2 an amount text loses its group blanks and gets the
    // system's decimal separator, so that the spreadsheet reads it as a number.
    static QString numberText(const QString &text, int type);

    QVariantMap toVariantMap() const;

    QStringList data;
    QList<QStringList> rows;
};

#endif
