#ifndef JCURRENCY_H
#define JCURRENCY_H

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

struct CurrencyQuote
{
    QString id;
    qint32 numCode = 0;
    QString charCode;
    qint32 nominal = 0;
    QString name;
    double value = 0.0;
};

// A source of rouble exchange rates: holds the quotes of one day and keeps them between runs.
class JCurrency : public QObject
{
    Q_OBJECT
public:
    enum : int
    {
        Rouble = 643,
        Dollar = 840,
        Euro = 978
    };

    explicit JCurrency(QObject *parent = nullptr);

    bool rate(int code, double &value, int *nominal = nullptr) const;
    bool toRoubles(int code, double amount, double &result, double factor = 1.0) const;
    bool fromRoubles(int code, double amount, double &result, double factor = 1.0) const;
    bool convert(int fromCode, double amount, int toCode, double &result,
                 double factor = 1.0) const;

    const QList<CurrencyQuote> &quotes() const { return m_quotes; }
    QDate date() const { return m_date; }
    void setQuotes(const QDate &date, const QList<CurrencyQuote> &quotes);

    // The quotes the program starts with when nothing usable is cached.
    static QList<CurrencyQuote> builtInQuotes();
    // Prices are shown in roubles from the euro and the dollar, so a list is only worth holding
    // when both are there with a positive rate; a zero rate would price everything at nothing.
    static bool hasEuroAndDollar(const QList<CurrencyQuote> &quotes);

public slots:
    bool update(const QDate &date = QDate::currentDate());

protected:
    virtual bool fetchRates(const QDate &date) = 0;
    void writeCache() const;

    QList<CurrencyQuote> m_quotes;
    QDate m_date;

private:
    // The quote of a currency code, or null for a code the list does not hold.
    const CurrencyQuote *quote(int code) const;
    void loadCache();
    void readCache();
};

#endif
