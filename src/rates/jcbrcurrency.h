#ifndef JCBRCURRENCY_H
#define JCBRCURRENCY_H

#include "jcurrency.h"

#include <QByteArray>
#include <QUrl>

class QEventLoop;
class QNetworkAccessManager;

// The central bank's daily rates, fetched over HTTP and awaited in a local event loop.
class JCbrCurrency : public JCurrency
{
    Q_OBJECT
public:
    explicit JCbrCurrency(QObject *parent = nullptr);

    // Reads a daily rates document; on any failure nothing held changes.
    bool parseDaily(const QByteArray &body);

    // The request for one day's rates from the service at baseUrl.
    static QUrl dailyUrl(const QUrl &baseUrl, const QDate &date);

protected:
    bool fetchRates(const QDate &date) override;

private:
    QNetworkAccessManager *m_manager;
    QEventLoop *m_loop;
    bool m_fetching = false;
};

#endif
