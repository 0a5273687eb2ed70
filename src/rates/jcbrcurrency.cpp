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

namespace {
const int defaultTimeoutMs = 5000;
// The bank's document is about ten kilobytes; anything far beyond is not its reply.
const qint64 maxBodyBytes = XmlPreCheck::maxBytes;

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
    : JCurrency(parent), m_manager(new QNetworkAccessManager(this)), m_loop(new QEventLoop(this))
{
    connect(m_manager, &QNetworkAccessManager::finished, m_loop, &QEventLoop::quit);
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
    // One wait at a time: an event handled during the wait must not start a second one.
    if (m_fetching || !date.isValid())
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

    m_fetching = true;
    QNetworkReply *reply = m_manager->get(request);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > maxBodyBytes)
            reply->abort();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, m_loop, &QEventLoop::quit);
    deadline.start(service.timeoutMs);
    if (!reply->isFinished())
        m_loop->exec();
    deadline.stop();
    m_fetching = false;

    bool ok = false;
    if (!reply->isFinished()) {
        // The bound expired: as good as no network.
        reply->abort();
    } else if (reply->error() == QNetworkReply::NoError) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // The size is checked again here: a body that came in one piece was already complete
        // when its progress was reported, too late to abort.
        const QByteArray body = reply->read(maxBodyBytes + 1);
        if (status >= 200 && status < 300 && body.size() <= maxBodyBytes)
            ok = parseDaily(body);
    }
    reply->deleteLater();
    return ok;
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
