#ifndef REFUSEDPORT_H
#define REFUSEDPORT_H

#include <QString>

// A local port that refuses every connection for as long as this object lives: the socket is
// bound but never listens, so no server of a test running beside this one can take the port
// and answer in its place (or, worse, accept and stay silent).
class RefusedPort
{
public:
    RefusedPort();
    ~RefusedPort();
    RefusedPort(const RefusedPort &) = delete;
    RefusedPort &operator=(const RefusedPort &) = delete;

    // "http://127.0.0.1:PORT"
    QString url() const;

private:
    int m_socket = -1;
    quint16 m_port = 0;
};

#endif
