/*
 * Binds a TCP socket to a loopback port and holds it without listening until destruction, so a
 * connection to url() is refused.
 */
#include "refusedport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

RefusedPort::RefusedPort()
{
    m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_socket < 0)
        return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The zeroed address asks for port 0, which lets the system pick a free one; getsockname()
    // then tells which.
    if (::bind(m_socket, reinterpret_cast<sockaddr *>(&address), length) == 0 &&
        ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        m_port = ntohs(address.sin_port);
}

RefusedPort::~RefusedPort()
{
    if (m_socket >= 0)
        ::close(m_socket);
}

QString RefusedPort::url() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}
