#include "qhttp.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <limits>

namespace {
const qint64 readBufferBytes = 256 * 1024;

quint16 defaultPort(QHttp::ConnectionMode mode)
{
    return mode == QHttp::ConnectionModeHttps ? 443 : 80;
}

int clampToInt(qint64 value)
{
    // Progress signals carry int. An unknown total of -1 becomes 0, and sizes above 2147483647
    // stay at that value.
    return int(qBound<qint64>(0, value, std::numeric_limits<int>::max()));
}

// An error page is an answer: only a reply that says nothing about the server's status, or
// one cut off on the way, counts as a failure.
bool isFailure(QNetworkReply *reply)
{
    const QNetworkReply::NetworkError e = reply->error();
    if (e == QNetworkReply::NoError)
        return false;
    // A 404 page has a content error and a status, so it is no failure. A refused connection has
    // neither, and a connection lost after a 200 is no status error, so both fail.
    const bool statusError =
        (e >= QNetworkReply::ContentAccessDenied && e <= QNetworkReply::UnknownContentError) ||
        (e >= QNetworkReply::InternalServerError && e <= QNetworkReply::UnknownServerError);
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    return !(statusError && answered);
}
} // namespace

QHttp::QHttp(QObject *parent)
    : QObject(parent), m_manager(new QNetworkAccessManager(this)),
      m_errorString(tr("Unknown error")), m_stallTimer(new QTimer(this))
{
    m_stallTimer->setSingleShot(true);
    connect(m_stallTimer, &QTimer::timeout, this,
            [this] { abortWith(tr("No data received for %1 ms").arg(m_stallTimer->interval())); });
    connect(m_manager, &QNetworkAccessManager::authenticationRequired, this,
            &QHttp::onAuthenticationRequired);
}

QHttp::~QHttp()
{
    if (m_reply) {
        // Aborting emits finished() at once; without disconnecting first, onFinished() would run
        // on an object being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

int QHttp::setHost(const QString &hostName, quint16 port)
{
    return setHost(hostName, ConnectionModeHttp, port);
}

int QHttp::setHost(const QString &hostName, ConnectionMode mode, quint16 port)
{
    Request request;
    request.host = hostName;
    request.mode = mode;
    // Port 0 stands for the default of the mode, 80 or 443.
    request.port = port ? port : defaultPort(mode);
    return enqueue(request);
}

int QHttp::get(const QString &path, QIODevice *to)
{
    Request request;
    request.isGet = true;
    request.path = path;
    request.device = to;
    // Limit and stall time are fixed when the request is queued, so later changes affect only
    // later gets.
    request.bodyLimit = m_bodyLimit;
    request.stallMs = m_stallMs;
    return enqueue(request);
}

void QHttp::abort()
{
    m_pending.clear();
    if (m_reply) {
        m_reply->abort(); // finishes the reply at once, which ends the queue with an error
        return;
    }
    // Nothing is on the wire, but queued entries still owe their caller a done signal.
    if (m_active)
        fail(tr("Request aborted"));
}

int QHttp::enqueue(Request request)
{
    // Ids start at 1; 0 means that no request is current.
    request.id = ++m_lastId;
    m_pending.append(request);
    m_active = true;
    scheduleNext();
    return request.id;
}

void QHttp::scheduleNext()
{
    // A running reply starts the next request itself when it finishes.
    if (m_scheduled || m_reply)
        return;
    m_scheduled = true;
    // Queued, so the caller has its id before requestStarted arrives. A setHost() and a get() made
    // in one go share a single startNext().
    QMetaObject::invokeMethod(this, &QHttp::startNext, Qt::QueuedConnection);
}

void QHttp::startNext()
{
    m_scheduled = false;
    // A slot of requestFinished may queue a request, which posts a call, while onFinished() starts
    // it directly; the posted call then ends here.
    if (m_reply)
        return;
    while (!m_pending.isEmpty()) {
        const Request request = m_pending.takeFirst();
        m_currentId = request.id;
        emit requestStarted(request.id);
        if (request.isGet) {
            startGet(request);
            return;
        }
        m_host = request.host;
        m_mode = request.mode;
        m_port = request.port;
        emit requestFinished(request.id, false);
    }
    m_currentId = 0;
    // If abort() ended the queue before this posted call ran, m_active is already false and done
    // is not sent twice.
    if (m_active) {
        m_active = false;
        emit done(false);
    }
}

void QHttp::startGet(const Request &request)
{
    if (m_host.isEmpty()) {
        fail(tr("No server set to connect to"));
        return;
    }
    // The URL is built here from its parts, so nothing but HTTP or HTTPS is ever fetched and
    // a query in the path is sent as part of the path, never as a query.
    QUrl url;
    url.setScheme(m_mode == ConnectionModeHttps ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(m_host);
    url.setPort(m_port);
    QString path = request.path;
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    url.setPath(path, QUrl::DecodedMode);
    if (!url.isValid()) {
        fail(tr("Invalid request: %1").arg(url.errorString()));
        return;
    }

    QNetworkRequest networkRequest(url);
    networkRequest.setRawHeader("Connection", "Keep-Alive");
    // Asked for as it is: the framework would inflate a compressed body before any bound
    // here could see it. A server that compresses anyway delivers compressed bytes, which the
    // bound counts as they are.
    networkRequest.setRawHeader("Accept-Encoding", "identity");
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::ManualRedirectPolicy);
    m_device = request.device;
    m_abortReason.clear();
    m_statusCode = 0;
    m_received = 0;
    m_runningLimit = request.bodyLimit;
    if (request.stallMs > 0)
        m_stallTimer->start(request.stallMs);
    m_reply = m_manager->get(networkRequest);
    // What the reader has not taken yet stays small: the network is read no faster than that.
    m_reply->setReadBufferSize(readBufferBytes);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        // A body announced beyond the bound is refused before it arrives.
        bool known = false;
        const qint64 announced =
            m_reply ? m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known) : 0;
        if (known && m_runningLimit >= 0 && announced > m_runningLimit)
            abortWith(tr("The answer is larger than %1 bytes").arg(m_runningLimit));
    });
    connect(m_reply, &QIODevice::readyRead, this, &QHttp::readBody);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &QHttp::onDownloadProgress);
    connect(m_reply, &QNetworkReply::finished, this, &QHttp::onFinished);
}

void QHttp::readBody()
{
    if (!m_reply)
        return;
    const QByteArray data = m_reply->readAll();
    // Once an abort is decided, late data is read but neither counted nor written.
    if (data.isEmpty() || !m_abortReason.isEmpty())
        return;
    if (m_stallTimer->isActive())
        m_stallTimer->start();
    m_received += data.size();
    // Checked before writing: with a limit of 1000, chunks of 600 and 500 bytes reach 1100, and
    // the device keeps only the first 600. A negative limit means none.
    if (m_runningLimit >= 0 && m_received > m_runningLimit) {
        abortWith(tr("The answer is larger than %1 bytes").arg(m_runningLimit));
        return;
    }
    // A short write counts as an error. Without a device the body is only counted.
    if (m_device && m_device->write(data) != data.size()) {
        const QString error = m_device->errorString();
        abortWith(error.isEmpty() ? tr("Write error") : error);
    }
}

void QHttp::abortWith(const QString &reason)
{
    // The first reason wins; later ones are ignored until the next get clears it.
    if (!m_reply || !m_abortReason.isEmpty())
        return;
    m_abortReason = reason;
    m_stallTimer->stop();
    // Not from inside the reply's own signal: its end is handled by onFinished.
    QMetaObject::invokeMethod(m_reply, &QNetworkReply::abort, Qt::QueuedConnection);
}

void QHttp::onDownloadProgress(qint64 received, qint64 total)
{
    // An inactive timer is off or was stopped by abortWith(), and must not be started again here.
    if (m_stallTimer->isActive())
        m_stallTimer->start();
    emit dataReadProgress(clampToInt(received), clampToInt(total));
}

void QHttp::onFinished()
{
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    // Fetches the last bytes while m_reply is still set. This may itself record an abort reason,
    // which is why the reason is checked only afterwards.
    readBody();
    m_stallTimer->stop();
    m_reply = nullptr;
    reply->disconnect(this);
    // This runs inside the reply's own signal, so it is deleted later and stays readable below.
    reply->deleteLater();
    m_device = nullptr;
    m_statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();

    if (!m_abortReason.isEmpty()) {
        fail(m_abortReason);
        return;
    }
    if (isFailure(reply)) {
        fail(reply->errorString());
        return;
    }
    emit requestFinished(m_currentId, false);
    startNext();
}

void QHttp::onAuthenticationRequired(QNetworkReply *reply, QAuthenticator *authenticator)
{
    const QUrl url = reply->url();
    // Slots must fill in the authenticator during this emit; the network manager uses it as soon
    // as the signal returns.
    emit authenticationRequired(url.host(), quint16(url.port(defaultPort(m_mode))), authenticator);
}

void QHttp::fail(const QString &text)
{
    m_errorString = text;
    // Dropped entries get no requestFinished of their own; done(true) stands for them.
    m_pending.clear();
    const int id = m_currentId;
    m_currentId = 0;
    // The state is reset before the signals, so a slot can already queue new requests.
    m_active = false;
    emit requestFinished(id, true);
    emit done(true);
}
