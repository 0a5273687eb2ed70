#include "jcbrcurrency.h"

#include "xmlprecheck.h"

#include <QDomDocument>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace {
const int defaultTimeoutMs = 5000;
// The bank's document is about ten kilobytes; anything far beyond is not its reply.
const int maxBodyBytes = XmlPreCheck::maxBytes;
// What the reader has not taken yet stays small: the network is read no faster than that.
const qint64 readBufferBytes = 64 * 1024;

QString childText(const QDomElement &parent, const QString &name)
{
    return parent.firstChildElement(name).text();
}

struct ServiceSettings
{
    QUrl baseUrl;
    int timeoutMs = defaultTimeoutMs;
};

ServiceSettings serviceSettings()
{
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                             QStringLiteral("dornvik"), QStringLiteral("kalvor"));
    ServiceSettings s;
    s.baseUrl =
        QUrl(settings.value(QStringLiteral("rates/url"), QStringLiteral("https://www.cbr.ru"))
                 .toString());
    bool ok = false;
    const int timeout = settings.value(QStringLiteral("rates/timeout")).toInt(&ok);
    if (ok && timeout > 0)
        s.timeoutMs = timeout;
    return s;
}
} // namespace

JCbrCurrency::JCbrCurrency(QObject *parent)
    : JCurrency(parent), m_manager(new QNetworkAccessManager(this)), m_loop(new QEventLoop(this)),
      m_deadline(new QTimer(this))
{
    m_deadline->setSingleShot(true);
    // The bound expired: as good as no network.
    connect(m_deadline, &QTimer::timeout, this, [this] {
        if (m_reply)
            m_reply->abort();
    });
}

JCbrCurrency::~JCbrCurrency()
{
    cancelUpdate();
}

QUrl JCbrCurrency::dailyUrl(const QUrl &baseUrl, const QDate &date)
{
    QUrl url = baseUrl;
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QStringLiteral("/scripts/XML_daily.asp"));
    url.setQuery(QStringLiteral("date_req=") + date.toString(QStringLiteral("dd/MM/yyyy")));
    return url;
}

bool JCbrCurrency::fetchRates(const QDate &date)
{
    // One request at a time: an event handled during the wait must not start a second one.
    if (!startRequest(date))
        return false;
    m_loop->exec();
    return m_fetched;
}

bool JCbrCurrency::startUpdate(const QDate &date)
{
    if (!startRequest(date))
        return false;
    m_background = true;
    return true;
}

bool JCbrCurrency::waitForUpdate(int ms)
{
    if (m_reply && !m_loop->isRunning()) {
        QTimer bound;
        bound.setSingleShot(true);
        connect(&bound, &QTimer::timeout, m_loop, &QEventLoop::quit);
        bound.start(qMax(0, ms));
        m_loop->exec();
    }
    return !m_reply;
}

void JCbrCurrency::cancelUpdate()
{
    if (!m_reply)
        return;
    m_background = false;
    m_reply->abort();
}

bool JCbrCurrency::startRequest(const QDate &date)
{
    if (m_reply || m_loop->isRunning() || !date.isValid())
        return false;
    const ServiceSettings service = serviceSettings();
    const QString scheme = service.baseUrl.scheme();
    // Only the web service; a file or other address must never stand in for it.
    if (!service.baseUrl.isValid() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;

    QNetworkRequest request(dailyUrl(service.baseUrl, date));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    // Asked for as it is and counted as it arrives: the framework would inflate a compressed
    // body before any bound could see it, and a server that compresses anyway delivers
    // compressed bytes, which the bound counts as they are.
    request.setRawHeader("Accept-Encoding", "identity");

    m_body.clear();
    m_tooLarge = false;
    m_fetched = false;
    m_background = false;
    m_reply = m_manager->get(request);
    m_reply->setReadBufferSize(readBufferBytes);
    connect(m_reply, &QIODevice::readyRead, this, &JCbrCurrency::readBody);
    connect(m_reply, &QNetworkReply::finished, this, &JCbrCurrency::requestFinished);
    m_deadline->start(service.timeoutMs);
    return true;
}

void JCbrCurrency::readBody()
{
    if (!m_reply || m_tooLarge)
        return;
    m_body += m_reply->read(maxBodyBytes + 1 - m_body.size());
    if (m_body.size() > maxBodyBytes) {
        m_tooLarge = true;
        m_body = QByteArray();
        // Not from inside the reply's own signal: its end comes through requestFinished.
        QMetaObject::invokeMethod(m_reply, &QNetworkReply::abort, Qt::QueuedConnection);
    }
}

void JCbrCurrency::requestFinished()
{
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    readBody();
    m_deadline->stop();
    m_reply = nullptr;
    reply->disconnect(this);
    reply->deleteLater();

    bool ok = false;
    if (!m_tooLarge && reply->error() == QNetworkReply::NoError) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 200 && status < 300)
            ok = parseDaily(m_body);
    }
    m_body = QByteArray();
    m_fetched = ok;
    m_loop->quit();
    if (std::exchange(m_background, false)) {
        if (ok)
            writeCache();
        emit updateFinished(ok);
    }
}

bool JCbrCurrency::parseDaily(const QByteArray &body)
{
    // Bytes, not text: the document's own declaration names its encoding (windows-1251).
    QDomDocument document;
    if (!XmlPreCheck::accepts(body) || !document.setContent(body, false))
        return false;
    const QDomElement root = document.documentElement();

    QString dateText = root.attribute(QStringLiteral("Date"));
    dateText.replace(QLatin1Char('/'), QLatin1Char('.'));
    const QDate date = QDate::fromString(dateText, QStringLiteral("dd.MM.yyyy"));

    QList<CurrencyQuote> quotes;
    for (QDomElement valute = root.firstChildElement(QStringLiteral("Valute")); !valute.isNull();
         valute = valute.nextSiblingElement(QStringLiteral("Valute"))) {
        CurrencyQuote q;
        q.id = valute.attribute(QStringLiteral("ID"));
        q.charCode = childText(valute, QStringLiteral("CharCode"));
        q.numCode = childText(valute, QStringLiteral("NumCode")).toInt(nullptr, 10);
        q.nominal = childText(valute, QStringLiteral("Nominal")).toInt(nullptr, 10);
        q.name = childText(valute, QStringLiteral("Name"));
        q.value = childText(valute, QStringLiteral("Value"))
                      .replace(QLatin1Char(','), QLatin1Char('.'))
                      .toDouble();
        quotes.append(q);
    }

    if (quotes.isEmpty() || !hasEuroAndDollar(quotes))
        return false;
    m_date = date;
    m_quotes = quotes;
    return true;
}
