#ifndef RATESSERVER_H
#define RATESSERVER_H

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>

#include <QTcpSocket>

// A rates service on 127.0.0.1 with canned answers, and the faults a real one can show.
class RatesServer : public QTcpServer
{
    Q_OBJECT
public:
    enum Behaviour
    {
        Answer,  // the whole response at once
        Stall,   // reads the request and never answers
        Trickle, // headers, then one body byte every 50 ms
        CutOff,  // announces the whole body, sends half of it and closes
        HangUp,  // closes without a word
        Held,    // reads the request and answers with the body once release() is called
    };
    struct Response
    {
        Behaviour behaviour = Answer;
        QByteArray status = "200 OK";
        QByteArray headers; // extra header lines, each ending in CRLF
        QByteArray body;
    };

    explicit RatesServer(QObject *parent = nullptr);

    static Response answer(const QByteArray &body, const QByteArray &status = "200 OK",
                           const QByteArray &headers = QByteArray());
    static Response behaving(Behaviour behaviour, const QByteArray &body = QByteArray());

    QString url() const;
    // The response for every path without one of its own.
    void setResponse(const Response &response);
    void setResponse(const QString &path, const Response &response);
    void clear();
    // Answers every held request as the response it was held with says, with status and body.
    void release();
    // Request targets (path and query) in the order they came.
    QStringList requests() const { return m_requests; }

private:
    void readRequest(QTcpSocket *socket);
    void respond(QTcpSocket *socket, const Response &response);

    Response m_default;
    QList<QPair<QPointer<QTcpSocket>, Response>> m_held;
    QMap<QString, Response> m_routes;
    QStringList m_requests;
};

#endif
