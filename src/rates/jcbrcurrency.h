#ifndef JCBRCURRENCY_H
#define JCBRCURRENCY_H

#include "jcurrency.h"

#include <QByteArray>
#include <QPointer>
#include <QUrl>

class QEventLoop;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// The central bank's daily rates, fetched over HTTP: awaited in a local event loop by update,
// or in the background by startUpdate.
class JCbrCurrency : public JCurrency
{
    Q_OBJECT
public:
    explicit JCbrCurrency(QObject *parent = nullptr);
    ~JCbrCurrency() override;

    // Reads a daily rates document; on any failure nothing held changes.
    bool parseDaily(const QByteArray &body);

    // The request for one day's rates from the service at baseUrl.
    static QUrl dailyUrl(const QUrl &baseUrl, const QDate &date);

    // A refresh that does not wait: updateFinished follows once, within the time-out, with the
    // cache written on success. False when a request is running already or none can be made.
    bool startUpdate(const QDate &date = QDate::currentDate());
    // Waits up to ms for the running request; true when none is running any more.
    bool waitForUpdate(int ms);
    // Ends the running request without a result (no updateFinished).
    void cancelUpdate();

signals:
    void updateFinished(bool ok);

protected:
    bool fetchRates(const QDate &date) override;

private:
    bool startRequest(const QDate &date);
    void readBody();
    void requestFinished();

    QNetworkAccessManager *m_manager;
    QEventLoop *m_loop;
    QTimer *m_deadline;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;
    bool m_tooLarge = false;
    bool m_fetched = false;
    // The running request was started by startUpdate: its end writes the cache and is told.
    bool m_background = false;
};

#endif
