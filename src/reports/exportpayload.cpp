#include "exportpayload.h"

#include "directionisolate.h"
#include "sellerdetails.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QUrl>

namespace {

bool isSpreadsheet(int type)
{
    return type == 0 || type == 2;
}

// A project read back from its file carries the date as ISO text with a time part.
QString dateText(const QVariant &value)
{
    QDate date = value.toDate();
    // A string that toDate cannot read is tried as ISO date and time: "2024-03-05T10:30:00" gives
    // "05.03.2024".
    if (!date.isValid() && value.type() == QVariant::String)
        date = QDateTime::fromString(value.toString(), Qt::ISODate).date();
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

} // namespace

QString ExportPayload::numberText(const QString &text, int type)
{
    if (!isSpreadsheet(type))
        return text;
    QString result = text;
    result.remove(QLatin1Char(' '));
    // With a decimal comma, "1 234.50" becomes "1234,50".
    result.replace(QLatin1Char('.'), QLocale::system().decimalPoint());
    return result;
}

ExportPayload ExportPayload::fromRecord(int type, const QVariantMap &record)
{
    ExportPayload payload;
    payload.data << record.value(QStringLiteral("title")).toString()
                 << record.value(QStringLiteral("number")).toString()
                 << dateText(record.value(QStringLiteral("date")))
                 << record.value(QStringLiteral("name")).toString()
                 << record.value(QStringLiteral("phone")).toString()
                 << record.value(QStringLiteral("email")).toString()
                 << record.value(QStringLiteral("total")).toString()
                 << record.value(QStringLiteral("currency")).toString();
    // without the seller's details the maker supplies
    payload.data
        << record.value(QStringLiteral("supplier"), SellerDetails::makerSupplierText()).toString();
    payload.data << record.value(QStringLiteral("totals")).toString();
    payload.data
        << record.value(QStringLiteral("bannerText"), SellerDetails::makerBannerText()).toString();
    // The automation fillers put header values among the template's own text. (The library's
    // Windows-1251 has no letter or mark that could turn a direction.)
    if (type == 0 || type == 1) {
        for (QString &value : payload.data)
            value = DirectionIsolate::isolated(value);
    }
    // the banner is a file only when it is the seller's readable logo
    const QUrl banner(record.value(QStringLiteral("banner")).toString());
    if (banner.isLocalFile())
        payload.logo = banner.toLocalFile();

    for (const QVariant &element : record.value(QStringLiteral("spec")).toList()) {
        const QVariantMap row = element.toMap();
        QString number = row.value(QStringLiteral("idstr")).toString();
        if (isSpreadsheet(type))
            number.prepend(QLatin1Char('\''));
        payload.rows.append(QStringList{
            row.value(QStringLiteral("articul")).toString(),
            row.value(QStringLiteral("caption")).toString(),
            numberText(row.value(QStringLiteral("price")).toString(), type),
            numberText(row.value(QStringLiteral("amount")).toString(), type),
            numberText(row.value(QStringLiteral("summ")).toString(), type),
            number,
        });
    }
    return payload;
}

QVariantMap ExportPayload::toVariantMap() const
{
    QVariantList rowList;
    // Each row becomes one nested list element, so row boundaries survive.
    for (const QStringList &row : rows)
        rowList.append(row);
    return QVariantMap{{QStringLiteral("data"), data}, {QStringLiteral("rows"), rowList}};
}
