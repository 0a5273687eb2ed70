#ifndef TESTHTTPSERVER_H
#define TESTHTTPSERVER_H

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 for the updater's tests: answers each path with a fixed
// response, optionally slowly, cut off or behind basic authentication, and remembers what it
// was asked. Every answer closes its connection.
class TestHttpServer : public QObject
{
    Q_OBJECT
public:
    struct Response
    {
        int status = 200;
        QByteArray body;
        int chunks = 1;            // the body goes out in this many pieces...
        int chunkDelayMs = 0;      // ...this far apart
        int delayMs = 0;           // wait before answering at all
        int cutAfter = -1;         // close after this many body bytes; Content-Length stays full
        QByteArray credentials;    // "user:password" that basic authentication must bring
        qint64 contentLength = -1; // announced in place of the body's own size
    };

    struct Received
    {
        QByteArray target;                     // the request line's path and query, as sent
        QHash<QByteArray, QByteArray> headers; // names in lower case
    };

    explicit TestHttpServer(QObject *parent = nullptr);

    quint16 port() const { return m_server.serverPort(); }
    QString url(const QString &path) const;
    void setResponse(const QString &path, const Response &response);
    void setBody(const QString &path, const QByteArray &body, int status = 200);

    QList<Received> requests() const { return m_requests; }
    QStringList requestedTargets() const;
    // Everything the first connection sent, before any parsing.
    QByteArray firstConnectionBytes() const { return m_firstBytes; }
    void clearRequests();
    // Forgets every response and request, back to a server that answers 404 to everything.
    void reset();

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Received &request);
    void sendBody(QTcpSocket *socket, const QByteArray &body, int chunks, int delayMs);

    QTcpServer m_server;
    QHash<QString, Response> m_responses;
    QHash<QTcpSocket *, QByteArray> m_pendingBytes;
    QList<Received> m_requests;
    QByteArray m_firstBytes;
    bool m_firstSeen = false;
};

#endif
