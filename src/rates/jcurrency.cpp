#include "jcurrency.h"

#include "settingsfile.h"

#include <QSettings>

#include <cmath>

namespace {
const QString quotesKey = QStringLiteral("quot");

// The rate cache lives in its own store, apart from the program's settings.
QSettings *openCache(QObject *parent = nullptr)
{
    return new QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorlant"),
                         QString(), parent);
}

// Roubles per unit that a euro or dollar rate may plausibly have; beyond these the quote comes
// from a damaged cache or an altered reply, and every price built on it would be absurd.
const double lowestRate = 0.01;
const double highestRate = 1000000;

bool isUsable(const QList<CurrencyQuote> &quotes, int code)
{
    for (const CurrencyQuote &q : quotes) {
        // Only the first quote of a code is ever answered, so only that one counts.
        if (q.numCode != code)
            continue;
        if (q.nominal <= 0 || !std::isfinite(q.value))
            return false;
        // the bank may quote per 10 or 100 units: the rate is what one unit costs
        const double perUnit = q.value / q.nominal;
        return perUnit >= lowestRate && perUnit <= highestRate;
    }
    return false;
}
} // namespace

JCurrency::JCurrency(QObject *parent) : QObject(parent)
{
    loadCache();
}

QList<CurrencyQuote> JCurrency::builtInQuotes()
{
    return {
        {QStringLiteral("R01235"), Dollar, QStringLiteral("USD"), 1, QStringLiteral("Доллар США"),
         48.0},
        {QStringLiteral("R01239"), Euro, QStringLiteral("EUR"), 1, QStringLiteral("Евро"), 58.0}};
}

bool JCurrency::hasEuroAndDollar(const QList<CurrencyQuote> &quotes)
{
    return isUsable(quotes, Euro) && isUsable(quotes, Dollar);
}

void JCurrency::loadCache()
{
    {
        QScopedPointer<QSettings> cache(openCache());
        if (SettingsFile::setAsideIfUnreadable(*cache))
            readCache();
    }
    if (!hasEuroAndDollar(m_quotes)) {
        m_quotes = builtInQuotes();
        m_date = QDate();
    }
}

void JCurrency::readCache()
{
    QScopedPointer<QSettings> cache(openCache());
    m_date = cache->value(QStringLiteral("date")).toDate();

    // A damaged count must not make the start-up walk billions of absent entries: entries past
    // the last one stored are not read.
    cache->beginGroup(quotesKey);
    int stored = 0;
    const QStringList groups = cache->childGroups();
    for (const QString &group : groups)
        stored = qMax(stored, group.toInt());
    cache->endGroup();

    const int count = qMin(cache->beginReadArray(quotesKey), stored);
    for (int i = 0; i < count; ++i) {
        cache->setArrayIndex(i);
        CurrencyQuote q;
        q.id = cache->value(QStringLiteral("id")).toString();
        q.charCode = cache->value(QStringLiteral("charCode")).toString();
        q.numCode = cache->value(QStringLiteral("numCode")).toInt();
        q.nominal = cache->value(QStringLiteral("nominal")).toInt();
        q.name = cache->value(QStringLiteral("name")).toString();
        q.value = cache->value(QStringLiteral("value")).toDouble();
        m_quotes.append(q);
    }
    cache->endArray();
}

void JCurrency::writeCache() const
{
    QScopedPointer<QSettings> cache(openCache());
    cache->setValue(QStringLiteral("date"), m_date);
    // Entries of a longer earlier list would linger behind the new count.
    cache->remove(quotesKey);
    cache->beginWriteArray(quotesKey, m_quotes.size());
    for (int i = 0; i < m_quotes.size(); ++i) {
        const CurrencyQuote &q = m_quotes.at(i);
        cache->setArrayIndex(i);
        cache->setValue(QStringLiteral("id"), q.id);
        cache->setValue(QStringLiteral("charCode"), q.charCode);
        cache->setValue(QStringLiteral("numCode"), q.numCode);
        cache->setValue(QStringLiteral("nominal"), q.nominal);
        cache->setValue(QStringLiteral("name"), q.name);
        cache->setValue(QStringLiteral("value"), q.value);
    }
    cache->endArray();
    cache->sync();
}

const CurrencyQuote *JCurrency::quote(int code) const
{
    // The rouble is the unit of every rate, so it needs no quote of its own.
    static const CurrencyQuote rouble{QString(), Rouble, QString(), 1, QString(), 1.0};
    if (code == Rouble)
        return &rouble;
    for (const CurrencyQuote &q : m_quotes) {
        if (q.numCode == code)
            return &q;
    }
    return nullptr;
}

bool JCurrency::rate(int code, double &value, int *nominal) const
{
    const CurrencyQuote *q = quote(code);
    if (!q)
        return false;
    value = q->value;
    if (nominal)
        *nominal = q->nominal;
    return true;
}

bool JCurrency::toRoubles(int code, double amount, double &result, double factor) const
{
    const CurrencyQuote *q = quote(code);
    if (q)
        result = amount * q->value * factor / q->nominal;
    return q;
}

bool JCurrency::fromRoubles(int code, double amount, double &result, double factor) const
{
    const CurrencyQuote *q = quote(code);
    if (q)
        result = amount * q->nominal / (factor * q->value);
    return q;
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
    if (!fetchRates(date))
        return false;
    writeCache();
    return true;
}
