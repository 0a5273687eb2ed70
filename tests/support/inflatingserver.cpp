#include "inflatingserver.h"

#include <QFile>
#include <QTcpSocket>
#include <zlib.h>

namespace {
const qint64 piece = 1 << 20;

QByteArray littleEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((value >> (8 * i)) & 0xff);
    return bytes;
}
} // namespace

InflatingServer::InflatingServer(qint64 inflatedBytes, Mode mode, QObject *parent)
    : QObject(parent), m_inflated(inflatedBytes), m_mode(mode), m_gzip(gzipOfZeros(inflatedBytes))
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
            connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { sendMore(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    m_server.listen(QHostAddress::LocalHost);
}

QString InflatingServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
}

QByteArray InflatingServer::gzipOfZeros(qint64 bytes)
{
    // Once the window holds only zeros, every further piece flushed on its own compresses to
    // the same bytes: they are repeated rather than compressed again.
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    const QByteArray zeros(int(piece), '\0');
    auto deflatePiece = [&z, &zeros](int length, int flush) {
        QByteArray out(int(piece), '\0');
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
        z.avail_in = uInt(length);
        z.next_out = reinterpret_cast<Bytef *>(out.data());
        z.avail_out = uInt(out.size());
        deflate(&z, flush);
        out.truncate(out.size() - int(z.avail_out));
        return out;
    };
    QByteArray stream;
    QByteArray previous;
    qint64 left = bytes;
    while (left > 0) {
        const int length = int(qMin(left, piece));
        const QByteArray out = deflatePiece(length, Z_SYNC_FLUSH);
        stream += out;
        left -= length;
        if (out == previous && length == piece) {
            const qint64 repeats = left / piece;
            for (qint64 i = 0; i < repeats; ++i)
                stream += out;
            left -= repeats * piece;
        }
        previous = out;
    }
    stream += deflatePiece(0, Z_FINISH);
    deflateEnd(&z);

    uLong crc = crc32(0L, Z_NULL, 0);
    const uLong pieceCrc =
        crc32(0L, reinterpret_cast<const Bytef *>(zeros.constData()), uInt(piece));
    for (qint64 i = 0; i < bytes / piece; ++i)
        crc = crc32_combine(crc, pieceCrc, piece);
    const uInt rest = uInt(bytes % piece);
    crc = crc32_combine(crc, crc32(0L, reinterpret_cast<const Bytef *>(zeros.constData()), rest),
                        rest);
    static const char header[] = {'\x1f', '\x8b', '\x08', 0, 0, 0, 0, 0, 0, '\x03'};
    return QByteArray(header, sizeof header) + stream + littleEndian32(quint32(crc)) +
           littleEndian32(quint32(bytes & 0xffffffff));
}

qint64 InflatingServer::peakKilobytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

void InflatingServer::readRequest(QTcpSocket *socket)
{
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (socket->property("answered").toBool() || !request.contains("\r\n\r\n"))
        return;
    socket->setProperty("answered", true);

    QByteArray acceptEncoding;
    const QList<QByteArray> lines = request.left(request.indexOf("\r\n\r\n")).split('\n');
    m_targets << QString::fromLatin1(lines.value(0).split(' ').value(1));
    for (const QByteArray &line : lines) {
        if (line.toLower().startsWith("accept-encoding:"))
            acceptEncoding = line.mid(line.indexOf(':') + 1).trimmed();
    }
    m_acceptEncodings << acceptEncoding;

    const bool compressed = m_mode == CompressedAlways || acceptEncoding.toLower().contains("gzip");
    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n";
    if (compressed) {
        socket->write(head + "Content-Encoding: gzip\r\nContent-Length: " +
                      QByteArray::number(m_gzip.size()) + "\r\n\r\n" + m_gzip);
        socket->disconnectFromHost();
        return;
    }
    socket->setProperty("left", m_inflated);
    socket->write(head + "Content-Length: " + QByteArray::number(m_inflated) + "\r\n\r\n");
}

void InflatingServer::sendMore(QTcpSocket *socket)
{
    // The plain body goes out no faster than the client takes it.
    const qint64 left = socket->property("left").toLongLong();
    if (left <= 0 || socket->bytesToWrite() > piece)
        return;
    const qint64 length = qMin(left, piece);
    socket->setProperty("left", left - length);
    socket->write(QByteArray(int(length), '\0'));
    if (left == length)
        socket->disconnectFromHost();
}
