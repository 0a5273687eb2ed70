/*
 * Plays a rates service on the loopback address, with replies set by the test. Bytes from each
 * connection are gathered until the request's headers are complete, the target is logged, and the
 * response for its path, or else the default, is acted out on the socket. Held requests wait in a
 * list until release() sends them. All of this runs on signals, so the test's thread must keep its
 * event loop turning while a client waits.
 */
#include "ratesserver.h"

#include <QTcpSocket>
#include <QTimer>

#include <utility>

RatesServer::RatesServer(QObject *parent) : QTcpServer(parent)
{
    // No port is given, so the system picks a free one and url() reads it back.
    listen(QHostAddress::LocalHost);
    connect(this, &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several waiting connections, so the queue is drained.
        while (QTcpSocket *socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

RatesServer::Response RatesServer::answer(const QByteArray &body, const QByteArray &status,
                                          const QByteArray &headers)
{
    Response r;
    r.status = status;
    r.headers = headers;
    r.body = body;
    return r;
}

RatesServer::Response RatesServer::behaving(Behaviour behaviour, const QByteArray &body)
{
    Response r;
    r.behaviour = behaviour;
    r.body = body;
    return r;
}

QString RatesServer::url() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(serverPort());
}

void RatesServer::setResponse(const Response &response)
{
    m_default = response;
}

void RatesServer::setResponse(const QString &path, const Response &response)
{
    m_routes.insert(path, response);
}

void RatesServer::clear()
{
    m_default = Response();
    m_routes.clear();
    m_requests.clear();
    m_held.clear();
}

void RatesServer::release()
{
    // The list is emptied before answering, so a second call cannot answer a request twice.
    const auto held = std::exchange(m_held, {});
    for (const auto &request : held) {
        // The socket deletes itself on disconnect, which nulls the pointer of a client that gave
        // up.
        if (!request.first)
            continue;
        Response answer = request.second;
        // Left as Held, the request would go straight back into the list.
        answer.behaviour = Answer;
        respond(request.first, answer);
    }
}

void RatesServer::readRequest(QTcpSocket *socket)
{
    // A request may come in pieces; the part read so far stays with its socket.
    QByteArray buffer = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", buffer);
    if (socket->property("answered").toBool() || !buffer.contains("\r\n\r\n"))
        return;
    socket->setProperty("answered", true);

    const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
    const QString target = QString::fromLatin1(requestLine.value(1));
    m_requests << target;
    // The query is dropped for the lookup alone: "/a?x=1" finds the route "/a".
    const QString path = target.section(QLatin1Char('?'), 0, 0);
    respond(socket, m_routes.value(path, m_default));
}

void RatesServer::respond(QTcpSocket *socket, const Response &response)
{
    const QByteArray head = "HTTP/1.1 " + response.status +
                            "\r\nContent-Type: text/xml; charset=windows-1251\r\nContent-Length: " +
                            QByteArray::number(response.body.size()) + "\r\nConnection: close\r\n" +
                            response.headers + "\r\n";
    switch (response.behaviour) {
    case Answer:
        socket->write(head + response.body);
        socket->disconnectFromHost();
        break;
    case Stall:
        break;
    case Trickle: {
        socket->write(head);
        // As a child of the socket the timer ends with it.
        auto *drip = new QTimer(socket);
        int sent = 0;
        connect(drip, &QTimer::timeout, socket, [socket, response, sent]() mutable {
            if (sent < response.body.size())
                socket->write(response.body.mid(sent++, 1));
        });
        drip->start(50);
        break;
    }
    case CutOff:
        socket->write(head + response.body.left(response.body.size() / 2));
        socket->disconnectFromHost();
        break;
    case HangUp:
        socket->disconnectFromHost();
        break;
    case Held:
        m_held.append({socket, response});
        break;
    }
}
