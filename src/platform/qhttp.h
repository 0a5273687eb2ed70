#ifndef QHTTP_H
#define QHTTP_H

#include <QAuthenticator>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// An HTTP client with a request queue: setHost and get are queued and run one after another
// from the event loop; done() reports once when the queue has run dry. An HTTP error status is
// an answer like any other (its body is delivered); only a failure to get an answer is an error.
class QHttp : public QObject
{
    Q_OBJECT
public:
    enum ConnectionMode
    {
        ConnectionModeHttp,
        ConnectionModeHttps
    };

    explicit QHttp(QObject *parent = nullptr);
    ~QHttp() override;

    int setHost(const QString &hostName, quint16 port = 80);
    // A port of 0 stands for the mode's default: 80 plain, 443 over TLS.
    int setHost(const QString &hostName, ConnectionMode mode, quint16 port = 0);
    // Writes the response body into the device as it arrives; without one it is discarded.
    int get(const QString &path, QIODevice *to = nullptr);

    // Bounds for the GETs queued from now on: a body larger than maxBytes, or no byte for
    // stallMs, ends the request as a failure. Negative or 0: no bound.
    void setBodyLimit(qint64 maxBytes) { m_bodyLimit = maxBytes; }
    void setStallTimeout(int stallMs) { m_stallMs = stallMs; }

    int currentId() const { return m_currentId; }
    bool hasPendingRequests() const { return !m_pending.isEmpty(); }
    void clearPendingRequests() { m_pending.clear(); }
    // The server that requests go to once the queued setHost calls have run.
    QString currentHost() const { return m_host; }
    quint16 currentPort() const { return m_port; }
    ConnectionMode currentMode() const { return m_mode; }
    // Status code of the last answer, 0 when none came.
    int lastStatusCode() const { return m_statusCode; }
    QString errorString() const { return m_errorString; }

public slots:
    // Drops the queue and ends the running request; done(true) follows.
    void abort();

signals:
    void requestStarted(int id);
    void requestFinished(int id, bool error);
    void done(bool error);
    void dataReadProgress(int done, int total);
    void authenticationRequired(const QString &hostname, quint16 port,
                                QAuthenticator *authenticator);

private:
    struct Request
    {
        int id = 0;
        bool isGet = false;
        QString host;
        ConnectionMode mode = ConnectionModeHttp;
        quint16 port = 0;
        QString path;
        QPointer<QIODevice> device;
        qint64 bodyLimit = -1;
        int stallMs = 0;
    };

    int enqueue(Request request);
    void scheduleNext();
    void startNext();
    void startGet(const Request &request);
    void readBody();
    void onDownloadProgress(qint64 received, qint64 total);
    void onFinished();
    void onAuthenticationRequired(QNetworkReply *reply, QAuthenticator *authenticator);
    void fail(const QString &text);
    void abortWith(const QString &reason);

    QNetworkAccessManager *m_manager;
    QList<Request> m_pending;
    QPointer<QNetworkReply> m_reply;
    QPointer<QIODevice> m_device;
    QString m_host;
    quint16 m_port = 80;
    ConnectionMode m_mode = ConnectionModeHttp;
    QString m_errorString;
    // Why the running reply is being ended on our side (a write error, a bound passed).
    QString m_abortReason;
    qint64 m_bodyLimit = -1;
    int m_stallMs = 0;
    qint64 m_received = 0;
    qint64 m_runningLimit = -1;
    QTimer *m_stallTimer;
    int m_statusCode = 0;
    int m_lastId = 0;
    int m_currentId = 0;
    bool m_scheduled = false;
    bool m_active = false;
};

#endif
