#ifndef INFLATINGSERVER_H
#define INFLATINGSERVER_H

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// An HTTP server on 127.0.0.1 whose every answer weighs little on the wire and inflates far
// beyond any bound of the program's readers: a gzip body of zero bytes. One that honours the
// client's Accept-Encoding sends the same bytes uncompressed when gzip was not asked for.
class InflatingServer : public QObject
{
    Q_OBJECT
public:
    enum Mode
    {
        CompressedAlways,  // ignores what the client asked for
        CompressedIfAsked, // else the inflated bytes themselves, sent as the client reads them
    };

    InflatingServer(qint64 inflatedBytes, Mode mode, QObject *parent = nullptr);

    QString url(const QString &path = QString()) const;
    qint64 compressedBytes() const { return m_gzip.size(); }
    // The Accept-Encoding of every request in the order they came ("" when none was sent).
    QList<QByteArray> acceptEncodings() const { return m_acceptEncodings; }
    QStringList requestedTargets() const { return m_targets; }

    // A gzip stream of that many zero bytes, made in a moment however many they are.
    static QByteArray gzipOfZeros(qint64 bytes);
    // The peak memory of a process so far (VmHWM), in kilobytes; -1 when unknown.
    static qint64 peakKilobytes(qint64 pid);

private:
    void readRequest(QTcpSocket *socket);
    void sendMore(QTcpSocket *socket);

    QTcpServer m_server;
    qint64 m_inflated;
    Mode m_mode;
    QByteArray m_gzip;
    QList<QByteArray> m_acceptEncodings;
    QStringList m_targets;
};

#endif
