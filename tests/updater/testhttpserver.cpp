/*
 * Serves prepared responses on a loopback port. Bytes gather per socket in onReadyRead until the
 * header block is complete; the request is then recorded and passed to answer, at once or after
 * the response's delay. answer picks the response by path without the query and writes the head,
 * and sendBody sends the body in pieces and closes. It all runs in the event loop of the server's
 * thread, so a test has to keep that loop turning while it waits for an answer.
 */
#include "testhttpserver.h"

#include <QPointer>
#include <QStringList>
#include <QTcpSocket>
#include <QTimer>

TestHttpServer::TestHttpServer(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &TestHttpServer::onNewConnection);
    // No port is given, so the system picks a free one, which port() reports.
    m_server.listen(QHostAddress::LocalHost);
}

QString TestHttpServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

void TestHttpServer::setResponse(const QString &path, const Response &response)
{
    m_responses.insert(path, response);
}

void TestHttpServer::setBody(const QString &path, const QByteArray &body, int status)
{
    // Replaces the whole response: a delay or credentials set earlier for this path fall back to
    // their defaults.
    Response r;
    r.status = status;
    r.body = body;
    setResponse(path, r);
}

QStringList TestHttpServer::requestedTargets() const
{
    QStringList targets;
    for (const Received &r : m_requests)
        targets << QString::fromLatin1(r.target);
    return targets;
}

void TestHttpServer::clearRequests()
{
    m_requests.clear();
    m_firstBytes.clear();
    // The next bytes to arrive count as the first again, even on a connection that is already
    // open.
    m_firstSeen = false;
}

void TestHttpServer::reset()
{
    clearRequests();
    m_responses.clear();
}

void TestHttpServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_pendingBytes.remove(socket);
            socket->deleteLater();
        });
    }
}

void TestHttpServer::onReadyRead(QTcpSocket *socket)
{
    const QByteArray data = socket->readAll();
    // Kept before the checks below, so bytes that are not HTTP are recorded too; later reads add
    // nothing to it.
    if (!m_firstSeen) {
        m_firstSeen = true;
        m_firstBytes = data;
    }
    if (socket->property("answered").toBool())
        return; // one request per connection
    QByteArray &pending = m_pendingBytes[socket];
    pending += data;
    if (!pending.isEmpty() && !(pending.at(0) >= 'A' && pending.at(0) <= 'Z')) {
        socket->abort(); // not HTTP (a TLS handshake, say): hang up as a plain server would
        return;
    }
    const int end = pending.indexOf("\r\n\r\n");
    // Headers may arrive in several reads; what came so far waits in m_pendingBytes.
    if (end < 0)
        return;
    const QList<QByteArray> lines = pending.left(end).split('\n');
    // Ends the life of the entry that pending refers to, so pending must not be used after this
    // line.
    m_pendingBytes.remove(socket);
    socket->setProperty("answered", true);
    Received request;
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    // "GET /a?b=1 HTTP/1.1" gives "/a?b=1"; a line without a space gives an empty target.
    request.target = requestLine.value(1);
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                   lines[i].mid(colon + 1).trimmed());
    }
    m_requests << request;

    const QString path = QString::fromLatin1(request.target.split('?').value(0));
    // An unknown path yields a default Response with no delay, so its 404 goes out at once.
    const int delay = m_responses.value(path).delayMs;
    // The client may hang up during the wait, and the socket is then deleted; the guard turns
    // null.
    QPointer<QTcpSocket> guarded(socket);
    if (delay > 0) {
        QTimer::singleShot(delay, this, [this, guarded, request] {
            if (guarded)
                answer(guarded, request);
        });
    } else {
        answer(socket, request);
    }
}

void TestHttpServer::answer(QTcpSocket *socket, const Received &request)
{
    const QString path = QString::fromLatin1(request.target.split('?').value(0));
    Response r;
    if (m_responses.contains(path)) {
        r = m_responses.value(path);
    } else {
        r.status = 404;
        r.body = "Not found";
    }
    QByteArray extra;
    // Credentials "u:p" have to arrive as "Basic dTpw".
    if (!r.credentials.isEmpty() &&
        request.headers.value("authorization") != "Basic " + r.credentials.toBase64()) {
        r.status = 401;
        r.body = "<html><body>Authorization required";
        r.cutAfter = -1;
        r.chunks = 1;
        extra = "WWW-Authenticate: Basic realm=\"kalvor\"\r\n";
    }

    QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) + " Status\r\n";
    head += "Content-Type: application/octet-stream\r\n";
    // Taken from the full body: 100 bytes with cutAfter 40 announce 100 and send 40.
    head += "Content-Length: " +
            QByteArray::number(r.contentLength >= 0 ? r.contentLength : r.body.size()) + "\r\n";
    head += extra;
    head += "Connection: close\r\n\r\n";
    socket->write(head);

    const QByteArray body = r.cutAfter >= 0 ? r.body.left(r.cutAfter) : r.body;
    sendBody(socket, body, qMax(1, r.chunks), r.chunkDelayMs);
}

void TestHttpServer::sendBody(QTcpSocket *socket, const QByteArray &body, int chunks, int delayMs)
{
    // Rounds up, and is worked out anew for each rest: 10 bytes in 4 chunks go out as 3, 3, 2 and
    // 2. An empty rest gives 0 and ends the sending early.
    const int piece = (body.size() + chunks - 1) / chunks;
    if (chunks <= 1 || piece == 0) {
        socket->write(body);
        socket->disconnectFromHost(); // after what is written has gone out
        return;
    }
    socket->write(body.left(piece));
    // Pushes this piece out now, so that it does not wait in the buffer and merge with the next.
    socket->flush();
    QPointer<QTcpSocket> guarded(socket);
    const QByteArray rest = body.mid(piece);
    QTimer::singleShot(delayMs, this, [this, guarded, rest, chunks, delayMs] {
        if (guarded)
            sendBody(guarded, rest, chunks - 1, delayMs);
    });
}
