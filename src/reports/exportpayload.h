#ifndef EXPORTPAYLOAD_H
#define EXPORTPAYLOAD_H

#include <QList>
#include <QStringList>
#include <QVariantMap>

// The project record flattened for the office fillers: eleven header values, addressed by the
// templates as $0 to $10, and six values per project list row, addressed as r0 to r5.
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
        BannerText,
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
    // The seller's logo picture as a local file, for a filler that puts pictures in; empty when
    // the quote carries the maker's banner.
    QString logo;
};

#endif
