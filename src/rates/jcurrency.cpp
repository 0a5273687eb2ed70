#include "jcurrency.h"

namespace {
QList<CurrencyQuote> builtInQuotes()
{
    return {
        {QStringLiteral("R01235"), 840, QStringLiteral("USD"), 1, QStringLiteral("Доллар США"),
         48.0},
        {QStringLiteral("R01239"), 978, QStringLiteral("EUR"), 1, QStringLiteral("Евро"), 58.0}};
}
} // namespace

JCurrency::JCurrency(QObject *parent) : QObject(parent), m_quotes(builtInQuotes()) {}

bool JCurrency::rate(int code, double &value, int *nominal) const
{
    if (code == 643) {
        value = 1.0;
        if (nominal)
            *nominal = 1;
        return true;
    }
    for (const CurrencyQuote &q : m_quotes) {
        if (q.numCode == code) {
            value = q.value;
            if (nominal)
                *nominal = q.nominal;
            return true;
        }
    }
    return false;
}

bool JCurrency::toRoubles(int code, double amount, double &result, double factor) const
{
    double value = 0;
    int nominal = 1;
    if (!rate(code, value, &nominal))
        return false;
    result = amount * value * factor / nominal;
    return true;
}

bool JCurrency::fromRoubles(int code, double amount, double &result, double factor) const
{
    double value = 0;
    int nominal = 1;
    if (!rate(code, value, &nominal))
        return false;
    result = amount * nominal / (factor * value);
    return true;
}

bool JCurrency::convert(int fromCode, double amount, int toCode, double &result,
                        double factor) const
{
    double roubles = 0;
    if (!toRoubles(fromCode, amount, roubles, factor))
        return false;
    return fromRoubles(toCode, roubles, result, factor);
}

void JCurrency::setQuotes(const QDate &date, const QList<CurrencyQuote> &quotes)
{
    m_date = date;
    m_quotes = quotes;
}

bool JCurrency::update(const QDate &date)
{
    return fetchRates(date);
}
