/*
 * Checks how JCbrCurrency fetches, parses, caches and converts the bank's daily rates, mostly
 * against a RatesServer in this same process. The address and timeout reach the code under test
 * through the program's settings, which setService() writes, and results are read back from the
 * object, from the cache file and from the server's request log. Some tests start the real program
 * as a separate process and compare the rates its window received. Before each test init() empties
 * the cache and restores a good reply, so a test that needs an earlier run's quotes has to produce
 * them itself.
 */
#include "inflatingserver.h"
#include "rates/jcbrcurrency.h"
#include "ratesserver.h"
#include "refusedport.h"
#include "testenvironment.h"

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkReply>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTextCodec>
#include <QtTest>

namespace {
// The day asked for and the day the bank states differ on purpose, so a test can tell which of
// them ended up in date().
const QDate requested(2026, 12, 21);
const QDate dailyDate(2026, 12, 19);

// The quotes of fixtures/daily.xml, one per line: id|numCode|charCode|nominal|name|value.
const QString dailyQuotes = QStringLiteral("R01010|36|AUD|1|Австралийский доллар|49.6144\n"
                                           "R01060|51|AMD|100|Армянских драмов|20.1473\n"
                                           "R01235|840|USD|1|Доллар США|78.2343\n"
                                           "R01239|978|EUR|1|Евро|91.9876\n"
                                           "R01335|398|KZT|100|Казахстанских тенге|15.0877\n"
                                           "R01820|392|JPY|100|Японских иен|50.3021");

// Fifteen significant digits give back the decimal as it was written, 49.6144, without binary
// noise, so quotes can be compared as text and a failed check prints something readable.
QString describe(const CurrencyQuote &q)
{
    return QStringList{q.id,       QString::number(q.numCode),
                       q.charCode, QString::number(q.nominal),
                       q.name,     QString::number(q.value, 'g', 15)}
        .join(QLatin1Char('|'));
}

// Keeps the order of the list, so a comparison also catches swapped, missing or repeated quotes.
QString describe(const QList<CurrencyQuote> &quotes)
{
    QStringList lines;
    for (const CurrencyQuote &q : quotes)
        lines << describe(q);
    return lines.join(QLatin1Char('\n'));
}

// A missing fixture ends the whole run. An empty body would otherwise pass for a refused document
// and let the tests of bad input succeed for the wrong reason.
QByteArray fixture(const QString &name)
{
    QFile f(qEnvironmentVariable("KALVOR_SOURCE_DIR") + QStringLiteral("/tests/rates/fixtures/") +
            name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return f.readAll();
}

// The literals here are Unicode, while the documents declare windows-1251, so the bytes have to be
// converted to match the declaration.
QByteArray cp1251(const QString &text)
{
    return QTextCodec::codecForName("windows-1251")->fromUnicode(text);
}

// Numbers are taken as text, so a test can pass a decimal comma, a blank nominal or something that
// is no number.
QString valute(const QString &id, const QString &numCode, const QString &charCode,
               const QString &nominal, const QString &name, const QString &value)
{
    // One arg() call fills all the markers in a single pass, so a percent sign in an inserted text
    // is not taken for a marker.
    return QStringLiteral("<Valute ID=\"%1\"><NumCode>%2</NumCode><CharCode>%3</CharCode>"
                          "<Nominal>%4</Nominal><Name>%5</Name><Value>%6</Value></Valute>")
        .arg(id, numCode, charCode, nominal, name, value);
}

const QString dollar = valute("R01235", "840", "USD", "1", "Доллар США", "78,2343");
const QString euro = valute("R01239", "978", "EUR", "1", "Евро", "91,9876");

// A daily document as the bank writes it, in its encoding.
QByteArray document(const QString &valutes, const QString &date = QStringLiteral("19.12.2026"))
{
    return cp1251(
        QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
                       "<ValCurs Date=\"%1\" name=\"Foreign Currency Market\">%2</ValCurs>")
            .arg(date, valutes));
}

// Builds nested entities: e0 is three letters and each later one is ten of the one before, so e9
// would expand to 3 * 10^9 characters. The dollar is complete and the euro has a usable code,
// nominal and value, so the document cannot be refused for a missing or bad rate.
QByteArray entityBomb()
{
    QByteArray dtd = "<!ENTITY e0 \"lol\">";
    for (int i = 1; i < 10; ++i)
        dtd += "<!ENTITY e" + QByteArray::number(i) + " \"" +
               QByteArray("&e" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?><!DOCTYPE ValCurs [" + dtd +
           "]><ValCurs Date=\"19.12.2026\">" + cp1251(dollar) +
           "<Valute ID=\"R01239\"><NumCode>978</NumCode><Nominal>1</Nominal><Name>&e9;</Name>"
           "<Value>91,9876</Value></Valute></ValCurs>";
}

// Opens the store that holds the cached quotes, the same file cacheFile() reads raw. The caller
// owns the object; destroying it also writes out pending changes.
QSettings *cacheStore()
{
    return new QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorlant"),
                         QString());
}

// The settings live in a store of their own, so clearing the cache leaves the address and timeout
// alone. The caller owns the object.
QSettings *programStore()
{
    return new QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("dornvik"),
                         QStringLiteral("kalvor"));
}

// Counts the replies still alive anywhere below the source in the object tree; a result above zero
// means some were not freed.
int releasedReplies(QObject *source)
{
    // A reply handed to deleteLater() stays alive until its event is handled, so those events are
    // delivered now, before counting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return source->findChildren<QNetworkReply *>().size();
}
} // namespace

// The server, the refused port and the environment are shared by all tests of the class; what has
// to be fresh for each test is reset in init().
class TestRates : public QObject
{
    Q_OBJECT
private:
    // The default timeout of 300 ms keeps the tests with a silent server short. Tests that start
    // the program against the server pass 2000 instead.
    void setService(const QString &url, int timeoutMs = 300)
    {
        QScopedPointer<QSettings> s(programStore());
        s->setValue(QStringLiteral("rates/url"), url);
        s->setValue(QStringLiteral("rates/timeout"), timeoutMs);
        // Written to disk at once, because the probe reads these settings from another process.
        s->sync();
    }

    QString closedPortUrl() const { return m_refused.url(); }

    // A file that cannot be opened gives an empty array, which callers take to mean that nothing
    // is cached.
    QByteArray cacheFile() const
    {
        QFile f(m_env.configHome() + QStringLiteral("/Quorlant.conf"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    // Runs the real start-up routine with a scene that stores the rates the window received.
    bool runProbe(QString *eur, QString *usd)
    {
        {
            // Values of an earlier probe are removed first, so a run that stores nothing cannot
            // pass with old rates.
            QScopedPointer<QSettings> s(programStore());
            s->remove(QStringLiteral("probe"));
            s->sync();
        }
        QProcess probe;
        probe.setProcessEnvironment(m_env.processEnvironment());
        // Watching starts before the process does, so a quick exit is not missed.
        QSignalSpy finished(&probe, SIGNAL(finished(int)));
        probe.start(qEnvironmentVariable("KALVOR_STARTUP_PROBE"),
                    {qEnvironmentVariable("KALVOR_PROBE_SCENE")});
        // The server lives in this process, so the wait must keep serving it.
        if (!finished.wait(30000) || probe.exitStatus() != QProcess::NormalExit ||
            probe.exitCode() != 0)
            return false;
        // Opened after the probe has ended, to read what the other process wrote.
        QScopedPointer<QSettings> s(programStore());
        s->sync();
        *eur = s->value(QStringLiteral("probe/eur")).toString();
        *usd = s->value(QStringLiteral("probe/usd")).toString();
        return true;
    }

private slots:
    // Runs before every test and before every row of a data-driven one, so no row sees the cache
    // or the server setup of the row before.
    void init()
    {
        QScopedPointer<QSettings> cache(cacheStore());
        cache->clear();
        cache->sync();
        // This also empties the request log, so tests can check exact lists and counts of
        // requests.
        m_server.clear();
        // As the default response this answers any path, including those with a prefix or reached
        // by a redirect.
        m_server.setResponse(RatesServer::answer(fixture(QStringLiteral("daily.xml"))));
        setService(m_server.url());
    }

    void firstStartWithoutNetworkHasTheBuiltInPair()
    {
        setService(closedPortUrl());
        JCbrCurrency source;
        // A failed update is reported, yet the object can still be asked for rates.
        QVERIFY(!source.update(requested));

        // Starting from -1 shows whether rate() wrote its outputs or left them alone.
        double value = -1;
        int nominal = -1;
        QVERIFY(source.rate(978, value, &nominal));
        QCOMPARE(value, 58.0);
        QCOMPARE(nominal, 1);
        QVERIFY(source.rate(840, value, &nominal));
        QCOMPARE(value, 48.0);
        QCOMPARE(nominal, 1);
        nominal = -1;
        // The rouble has no quote in the bank's list, but must answer as one rouble per unit.
        QVERIFY(source.rate(643, value, &nominal));
        QCOMPARE(value, 1.0);
        QCOMPARE(nominal, 1);
        value = -1;
        nominal = -1;
        // An unknown code returns false and must leave both outputs as they were.
        QVERIFY(!source.rate(826, value, &nominal));
        QCOMPARE(value, -1.0);
        QCOMPARE(nominal, -1);
        // A null date tells the built-in pair from quotes the bank has dated.
        QVERIFY(source.date().isNull());
        // The built-in quotes are never cached.
        QScopedPointer<QSettings> cache(cacheStore());
        QCOMPARE(cache->allKeys(), QStringList());
    }

    void refreshTakesTheDayAndWritesTheCache()
    {
        JCbrCurrency source;
        QVERIFY(source.update(requested));
        QCOMPARE(m_server.requests(),
                 QStringList{QStringLiteral("/scripts/XML_daily.asp?date_req=21/12/2026")});
        // The date the bank states, not the one asked for.
        QCOMPARE(source.date(), dailyDate);
        QCOMPARE(describe(source.quotes()), dailyQuotes);
        QCOMPARE(releasedReplies(&source), 0);

        {
            QScopedPointer<QSettings> cache(cacheStore());
            QCOMPARE(cache->value(QStringLiteral("date")).toDate(), dailyDate);
            QCOMPARE(cache->value(QStringLiteral("quot/size")).toInt(), 6);
            QStringList stored;
            // The cache is read by its raw keys, not through JCbrCurrency, which fixes the layout
            // on disk: quot/size holds the count and the entries are numbered from 1, as QSettings
            // arrays are.
            for (int i = 1; i <= 6; ++i) {
                const QString entry = QStringLiteral("quot/%1/").arg(i);
                CurrencyQuote q;
                q.id = cache->value(entry + "id").toString();
                q.numCode = cache->value(entry + "numCode").toInt();
                q.charCode = cache->value(entry + "charCode").toString();
                q.nominal = cache->value(entry + "nominal").toInt();
                q.name = cache->value(entry + "name").toString();
                q.value = cache->value(entry + "value").toDouble();
                stored << describe(q);
            }
            QCOMPARE(stored.join(QLatin1Char('\n')), dailyQuotes);
        }

        // A later start begins with what the earlier one fetched.
        JCbrCurrency later;
        QCOMPARE(later.date(), dailyDate);
        QCOMPARE(describe(later.quotes()), dailyQuotes);

        // A shorter list leaves no entries of the longer one behind.
        m_server.setResponse(RatesServer::answer(document(dollar + euro, "20.12.2026")));
        QVERIFY(later.update(requested));
        QScopedPointer<QSettings> cache(cacheStore());
        QCOMPARE(cache->value(QStringLiteral("quot/size")).toInt(), 2);
        QCOMPARE(cache->value(QStringLiteral("date")).toDate(), QDate(2026, 12, 20));
        QVERIFY(!cache->contains(QStringLiteral("quot/3/id")));
        QCOMPARE(cache->value(QStringLiteral("quot/2/charCode")).toString(), QStringLiteral("EUR"));
    }

    // An address with or without a trailing slash must give the same target, and a path in it must
    // be kept. The date 5 March 2015 shows the order and the padding: 05/03/2015 has the day
    // first.
    void requestAddress_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("target");
        QTest::newRow("host only") << ""
                                   << "/scripts/XML_daily.asp?date_req=05/03/2015";
        QTest::newRow("trailing slash") << "/"
                                        << "/scripts/XML_daily.asp?date_req=05/03/2015";
        QTest::newRow("below a path") << "/cbr/"
                                      << "/cbr/scripts/XML_daily.asp?date_req=05/03/2015";
    }
    void requestAddress()
    {
        QFETCH(QString, base);
        QFETCH(QString, target);
        setService(m_server.url() + base);
        JCbrCurrency source;
        QVERIFY(source.update(QDate(2015, 3, 5)));
        QCOMPARE(m_server.requests(), QStringList{target});
    }

    void updateIsASlotWithAndWithoutADate()
    {
        JCbrCurrency source;
        bool ok = false;
        // Called by name through the meta-object, because a plain C++ call would compile even if
        // update() were not a slot.
        QVERIFY(QMetaObject::invokeMethod(&source, "update", Q_RETURN_ARG(bool, ok)));
        QVERIFY(ok);
        QVERIFY(QMetaObject::invokeMethod(&source, "update", Q_RETURN_ARG(bool, ok),
                                          Q_ARG(QDate, QDate(2015, 3, 5))));
        QVERIFY(ok);
        // Without a date, the request is for the current day.
        const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(m_server.requests(), (QStringList{"/scripts/XML_daily.asp?date_req=" + today,
                                                   "/scripts/XML_daily.asp?date_req=05/03/2015"}));
    }

    void followsARedirect()
    {
        // Only the usual path redirects. The mirror has no route of its own, so the default
        // daily.xml answers there. The location is relative and has to be resolved against the
        // server's address.
        RatesServer::Response moved =
            RatesServer::answer("", "302 Found", "Location: /mirror/daily.xml\r\n");
        m_server.setResponse(QStringLiteral("/scripts/XML_daily.asp"), moved);
        JCbrCurrency source;
        QVERIFY(source.update(requested));
        QCOMPARE(describe(source.quotes()), dailyQuotes);
        // If no second request came, value(1) gives an empty string and the comparison fails
        // instead of reading past the list.
        QCOMPARE(m_server.requests().value(1), QStringLiteral("/mirror/daily.xml"));
    }

    void parseDailyReadsTheBanksDocument()
    {
        JCbrCurrency source;
        QVERIFY(source.parseDaily(fixture(QStringLiteral("odd.xml"))));
        // Slashes in the date; an entry without its fields taken as blanks and zeros; an entry
        // not directly below the document element and other elements ignored.
        QCOMPARE(source.date(), QDate(2015, 3, 5));
        QCOMPARE(describe(source.quotes()),
                 QStringLiteral("R01235|840|USD|1|Доллар США|61.5694\n"
                                "R01235A|840|USD|1|Доллар США (повтор)|99\n"
                                "|0||0||0\n"
                                "R01239|978|EUR|1|Евро|67.9004"));
        double value = 0;
        // Two entries carry code 840, and the first one counts: 61.5694, not the repeated 99.
        QVERIFY(source.rate(840, value));
        QCOMPARE(value, 61.5694);
        QVERIFY(!source.rate(156, value));
    }

    void parseDailyRefusesUnusableDocuments_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("html error page")
            << cp1251("<html><head><title>Ошибка</title></head><body><p>Сервис недоступен<br>"
                      "</body></html>");
        QTest::newRow("cut off") << fixture(QStringLiteral("daily.xml")).left(700);
        QTest::newRow("no Valute") << cp1251("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
                                             "<ValCurs>Error in parameters</ValCurs>");
        // Dollar and euro are both required, so a well-formed document with just one of them is
        // refused.
        QTest::newRow("no euro") << document(dollar);
        QTest::newRow("no dollar") << document(euro);
        QTest::newRow("euro at zero")
            << document(dollar + valute("R01239", "978", "EUR", "1", "Евро", "0,0000"));
        QTest::newRow("dollar negative")
            << document(valute("R01235", "840", "USD", "1", "Доллар США", "-78,2343") + euro);
        // A blank nominal reads as zero, and no price per unit can be worked out from that.
        QTest::newRow("dollar without a nominal")
            << document(valute("R01235", "840", "USD", "", "Доллар США", "78,2343") + euro);
        QTest::newRow("euro not a number")
            << document(dollar + valute("R01239", "978", "EUR", "1", "Евро", "н/д"));
        // Qt's number parsing accepts "inf", so a successful conversion is not enough to accept a
        // value.
        QTest::newRow("euro infinite")
            << document(dollar + valute("R01239", "978", "EUR", "1", "Евро", "inf"));
        // The first entry of a code decides, so the good euro after it does not save the document.
        // This matches rate(), which also takes the first.
        QTest::newRow("first euro at zero")
            << document(dollar + valute("R01239", "978", "EUR", "1", "Евро", "0") + euro);
        // Far above the highest price kept, a million roubles per unit; the row below falls just
        // short of the lowest, 0.01.
        QTest::newRow("euro of 25 million roubles")
            << document(dollar + valute("R01239", "978", "EUR", "1", "Евро", "25000000"));
        QTest::newRow("dollar below a kopeck")
            << document(valute("R01235", "840", "USD", "1", "Доллар США", "0,0099") + euro);
        QTest::newRow("entity expansion") << entityBomb();
    }
    void parseDailyRefusesUnusableDocuments()
    {
        QFETCH(QByteArray, body);
        JCbrCurrency source;
        // These quotes differ from the built-in 58 and 48 and from the documents' rates, so any
        // replacement, even by the built-in pair, would show.
        const QList<CurrencyQuote> held{{"R1", 978, "EUR", 1, "Евро", 90.0},
                                        {"R2", 840, "USD", 1, "Доллар США", 80.0}};
        source.setQuotes(QDate(2026, 1, 1), held);
        QVERIFY(!source.parseDaily(body));
        // Parsing is all or nothing: a refused document may change neither the date nor a single
        // quote.
        QCOMPARE(source.date(), QDate(2026, 1, 1));
        QCOMPARE(describe(source.quotes()), describe(held));
    }

    // A row holds just the name of a fault, and the test picks the setup by that name. A name
    // added here without a branch there would keep the good reply of init(), and the test would
    // fail at the update that ought to be refused.
    void faultsKeepTheEarlierRunsQuotes_data()
    {
        QTest::addColumn<QString>("fault");
        for (const char *fault :
             {"connection refused", "host not found", "stalled", "trickling", "server error",
              "not found", "not xml", "no Valute", "no euro", "cut off", "hung up",
              "redirect to a file", "oversized", "not the web"})
            QTest::newRow(fault) << QString::fromLatin1(fault);
    }
    void faultsKeepTheEarlierRunsQuotes()
    {
        QFETCH(QString, fault);
        {
            // A good first run fills the cache; its object is gone before the fault is set up.
            JCbrCurrency earlier;
            QVERIFY(earlier.update(requested));
        }
        // The raw bytes are kept so that even a rewrite of the cache with changed content would be
        // noticed.
        const QByteArray cached = cacheFile();
        QVERIFY(!cached.isEmpty());

        // Several faults carry this good document, so the refusal must come from the status or the
        // transfer: 500 and 404 send it whole. The oversized reply pads it with 2 MiB of blanks
        // before the closing tag.
        const QByteArray daily = fixture(QStringLiteral("daily.xml"));
        using S = RatesServer;
        if (fault == "connection refused")
            setService(closedPortUrl());
        else if (fault == "host not found")
            setService(QStringLiteral("http://"));
        else if (fault == "stalled")
            m_server.setResponse(S::behaving(S::Stall));
        else if (fault == "trickling")
            m_server.setResponse(S::behaving(S::Trickle, daily));
        else if (fault == "server error")
            m_server.setResponse(S::answer(daily, "500 Internal Server Error"));
        else if (fault == "not found")
            m_server.setResponse(S::answer(daily, "404 Not Found"));
        else if (fault == "not xml")
            m_server.setResponse(S::answer(cp1251("<html><body>Ошибка<br></body></html>")));
        else if (fault == "no Valute")
            m_server.setResponse(S::answer(document(QString())));
        else if (fault == "no euro")
            m_server.setResponse(S::answer(document(dollar)));
        else if (fault == "cut off")
            m_server.setResponse(S::behaving(S::CutOff, daily));
        else if (fault == "hung up")
            m_server.setResponse(S::behaving(S::HangUp));
        else if (fault == "redirect to a file")
            m_server.setResponse(S::answer(
                "", "302 Found", "Location: file://" + QFile::encodeName(m_env.path()) + "\r\n"));
        else if (fault == "oversized")
            m_server.setResponse(S::answer(daily.left(daily.size() - 10) +
                                           QByteArray(2 * 1024 * 1024, ' ') + "</ValCurs>"));
        else if (fault == "not the web")
            setService(QStringLiteral("file://") + m_env.path());

        // Created after the fault is in place, so its quotes can come only from the cache.
        JCbrCurrency later;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!later.update(requested));
        // The timeout has to cover the whole transfer. A trickling server sends a byte every 50
        // ms, so a 300 ms limit that started anew with each byte would not run out, and 2000 ms
        // would bring only about 40 bytes.
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(later.date(), dailyDate);
        QCOMPARE(describe(later.quotes()), dailyQuotes);
        QCOMPARE(cacheFile(), cached);
        // A failed or aborted reply must be freed just like a good one.
        QCOMPARE(releasedReplies(&later), 0);
    }

    void damagedCacheGivesTheBuiltInPair_data()
    {
        QTest::addColumn<QVariantMap>("store");
        QTest::addColumn<int>("count"); // 0: the built-in pair
        // There is no id and no name here: a cached quote is judged by its code, nominal and
        // value.
        const QVariantMap usd{{"quot/1/numCode", 840},
                              {"quot/1/nominal", 1},
                              {"quot/1/value", 78.2343},
                              {"quot/1/charCode", "USD"}};
        // Later values win, so a row can take a sound store and spoil one key. The first map is
        // passed by value, which leaves the shared ones unchanged for the next rows.
        auto with = [](QVariantMap m, const QVariantMap &more) {
            for (auto it = more.begin(); it != more.end(); ++it)
                m.insert(it.key(), it.value());
            return m;
        };
        // Brings the count along, so usd and eur2 together form a sound cache of two quotes.
        const QVariantMap eur2{{"quot/2/numCode", 978},
                               {"quot/2/nominal", 1},
                               {"quot/2/value", 91.9876},
                               {"quot/size", 2}};

        // One unusable currency discards the whole cache, so the sound dollar is dropped as well
        // and the built-in pair takes over.
        QTest::newRow("only the dollar") << with(usd, {{"quot/size", 1}}) << 0;
        QTest::newRow("euro at zero") << with(with(usd, eur2), {{"quot/2/value", 0}}) << 0;
        QTest::newRow("euro not a number") << with(with(usd, eur2), {{"quot/2/value", "abc"}}) << 0;
        QTest::newRow("dollar nominal zero") << with(with(usd, eur2), {{"quot/1/nominal", 0}}) << 0;
        QTest::newRow("euro of 25 million")
            << with(with(usd, eur2), {{"quot/2/value", 2.5e7}}) << 0;
        QTest::newRow("euro just above a million")
            << with(with(usd, eur2), {{"quot/2/value", 1000000.01}}) << 0;
        QTest::newRow("dollar below a kopeck")
            << with(with(usd, eur2), {{"quot/1/value", 0.0099}}) << 0;
        // Both limits are inclusive: 0.01 and 1000000 are kept, while 0.0099 and 1000000.01 in the
        // rows above are not.
        QTest::newRow("a million and a kopeck are the limits")
            << with(with(usd, eur2), {{"quot/1/value", 0.01}, {"quot/2/value", 1000000}}) << 2;
        // 25000000 for 100 units is 250000 per unit, which is within the limits.
        QTest::newRow("the limits are per unit")
            << with(with(usd, eur2), {{"quot/2/nominal", 100}, {"quot/2/value", 2.5e7}}) << 2;
        QTest::newRow("count without entries") << QVariantMap{{"quot/size", 2}} << 0;
        // The largest int as a count: neither time nor memory may follow the number the file
        // claims.
        QTest::newRow("absurd count") << QVariantMap{{"quot/size", 2147483647}} << 0;
        QTest::newRow("not an array") << QVariantMap{{"quot", "R01239"}, {"date", "x"}} << 0;
        // A hundred million entries are claimed and two exist, so two are kept.
        QTest::newRow("count beyond the entries")
            << with(with(usd, eur2), {{"quot/size", 100000000}}) << 2;
        // Entry 2 is missing between 1 and 3 and stays in the list as a blank, unlike the claimed
        // entries after the last real one in the row above.
        QTest::newRow("a blank entry is taken") << with(with(usd, {{"quot/3/numCode", 978},
                                                                   {"quot/3/nominal", 1},
                                                                   {"quot/3/value", 91.9876},
                                                                   {"quot/size", 3}}),
                                                        {{"date", QDate(2026, 12, 19)}})
                                                << 3;
    }
    void damagedCacheGivesTheBuiltInPair()
    {
        QFETCH(QVariantMap, store);
        QFETCH(int, count);
        {
            // The store is synced and closed before the source reads it.
            QScopedPointer<QSettings> cache(cacheStore());
            for (auto it = store.begin(); it != store.end(); ++it)
                cache->setValue(it.key(), it.value());
            cache->sync();
        }
        QElapsedTimer clock;
        clock.start();
        JCbrCurrency source;
        // Loading happens in the constructor, so this is where a loop over an absurd count would
        // show.
        QVERIFY(clock.elapsed() < 1000);
        if (count == 0) {
            QCOMPARE(describe(source.quotes()), describe(JCurrency::builtInQuotes()));
            QVERIFY(source.date().isNull());
        } else {
            QCOMPARE(source.quotes().size(), count);
            QCOMPARE(source.quotes().first().charCode, QStringLiteral("USD"));
        }
        // Only the row with the blank entry expects three quotes; it also stores a valid date,
        // which must be read back.
        if (count == 3) {
            QCOMPARE(describe(source.quotes().at(1)), QStringLiteral("|0||0||0"));
            QCOMPARE(source.date(), QDate(2026, 12, 19));
        }
    }

    void binaryValueWithAnAbsurdCountIsADamagedCache()
    {
        // A list of 1.7 billion entries in the store's binary form: decoding it once threw out
        // of the start-up and ended the program.
        {
            // Written as raw bytes, since setValue() would produce its own, well-formed encoding.
            QFile f(m_env.configHome() + QStringLiteral("/Quorlant.conf"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The two quotes are sound and only the date is damaged, yet the whole cache has to be
            // given up.
            f.write("[General]\n"
                    "date=@Variant(\\0\\0\\0\\te\\0%\\x8b\\x1f)\n"
                    "[quot]\n1\\numCode=840\n1\\nominal=1\n1\\value=78.2343\n"
                    "2\\numCode=978\n2\\nominal=1\n2\\value=91.9876\nsize=2\n");
        }
        // Read before the source exists, because loading moves the damaged file aside.
        const QByteArray damaged = cacheFile();
        {
            JCbrCurrency source;
            QCOMPARE(describe(source.quotes()), describe(JCurrency::builtInQuotes()));
            // Set aside, not lost; the next good reply writes a fresh cache.
            QFile aside(m_env.configHome() + QStringLiteral("/Quorlant.conf.damaged"));
            QVERIFY(aside.open(QIODevice::ReadOnly));
            QCOMPARE(aside.readAll(), damaged);
            // The reply has to land in a new file under the usual name, which the next object then
            // loads.
            QVERIFY(source.update(requested));
        }
        JCbrCurrency later;
        QCOMPARE(describe(later.quotes()), dailyQuotes);
        QCOMPARE(later.date(), dailyDate);
    }

    // Quotes are per nominal, so each result has to be divided or multiplied by it; the optional
    // last argument is a factor on the price.
    void conversionsUseTheNominal()
    {
        JCbrCurrency source;
        QVERIFY(source.parseDaily(fixture(QStringLiteral("daily.xml"))));
        double result = -1;
        QVERIFY(source.toRoubles(392, 1000, result, 1.02));
        // 100 yen cost 50.3021, so 1000 yen at a factor of 1.02 come to 513.08142 roubles.
        QCOMPARE(result, 1000 * 50.3021 * 1.02 / 100);
        QVERIFY(source.fromRoubles(840, 782.343, result));
        QCOMPARE(result, 10.0);
        QVERIFY(source.fromRoubles(51, 201.473, result, 2));
        // Here the factor makes the currency dearer: 100 drams cost 20.1473 * 2 = 40.2946 roubles,
        // so 201.473 roubles buy 500.
        QCOMPARE(result, 500.0);
        // The factor applies to the rouble as well: 5 * 1.02 = 5.1.
        QVERIFY(source.toRoubles(643, 5, result, 1.02));
        QCOMPARE(result, 5.1);

        // One check after the four calls is enough: had any of them written a result, it would no
        // longer be -1.
        result = -1;
        QVERIFY(!source.toRoubles(826, 1, result));
        QVERIFY(!source.fromRoubles(826, 1, result));
        // An unknown currency is refused both as the target and as the source.
        QVERIFY(!source.convert(978, 1, 826, result));
        QVERIFY(!source.convert(826, 1, 978, result));
        QCOMPARE(result, -1.0);
    }

    void convertDoesNotDependOnTheFactor_data()
    {
        QTest::addColumn<double>("factor");
        for (double f : {1.0, 1.02, 0.5, 250.0})
            QTest::newRow(qPrintable(QString::number(f))) << f;
    }
    void convertDoesNotDependOnTheFactor()
    {
        QFETCH(double, factor);
        JCbrCurrency source;
        QVERIFY(source.parseDaily(fixture(QStringLiteral("daily.xml"))));
        double result = 0;
        QVERIFY(source.convert(978, 10, 840, result, factor));
        // The factor raises both prices and cancels out: 10 euros are 919.876 roubles, or about
        // 11.758 dollars, in every row.
        QCOMPARE(result, 10 * 91.9876 / 1 * 1 / 78.2343);
        QVERIFY(source.convert(51, 1000, 392, result, factor));
        // Both nominals are 100 here: 1000 drams are 201.473 roubles, which is about 400.526 yen.
        QCOMPARE(result, 1000 * 20.1473 / 100 * 100 / 50.3021);
    }

    void refreshDuringTheWaitIsRefused()
    {
        // A server that stays silent keeps the first update waiting for the full 300 ms, leaving
        // room for the timer at 50 ms.
        m_server.setResponse(RatesServer::behaving(RatesServer::Stall));
        JCbrCurrency source;
        // Three outcomes can be told apart: -1 if the inner call did not run, 0 if it was refused,
        // 1 if it succeeded.
        int nested = -1;
        // The wait keeps the application's events flowing; one of them asks again.
        QTimer::singleShot(50, &source, [&] { nested = source.update(requested); });
        // The inner call runs inside this one, so the local variables it refers to are still
        // alive.
        QVERIFY(!source.update(requested));
        QCOMPARE(nested, 0);
        // One request shows that the inner call was turned away before it sent anything.
        QCOMPARE(m_server.requests().size(), 1);
    }

    void programShowsTheServersRatesPlusSurcharge()
    {
        setService(m_server.url(), 2000);
        QString eur, usd;
        QVERIFY(runProbe(&eur, &usd));
        // The window's rate is rounded to two places: 93.827352 becomes 93.83, and the dollar's
        // 79.798986 becomes 79.80.
        QCOMPARE(eur.toDouble(), 93.83); // 91.9876 * 1.02
        QCOMPARE(usd.toDouble(), 79.8);  // 78.2343 * 1.02
        // One start of the program makes exactly one request.
        QCOMPARE(m_server.requests().size(), 1);

        // Later starts against a stalled or broken server keep the cached day, without hanging.
        const RatesServer::Response faults[] = {
            RatesServer::behaving(RatesServer::Stall),
            RatesServer::answer("<html><body>Ошибка</body></html>", "500 Internal Server Error"),
            RatesServer::behaving(RatesServer::CutOff, fixture(QStringLiteral("daily.xml")))};
        // The cache filled by the first probe lasts through the loop, since init() does not run in
        // between.
        for (const RatesServer::Response &fault : faults) {
            m_server.setResponse(fault);
            QElapsedTimer clock;
            clock.start();
            QVERIFY(runProbe(&eur, &usd));
            // Half of the 30 seconds runProbe() would wait, so a slow start fails here even if it
            // ends in the end.
            QVERIFY(clock.elapsed() < 15000);
            QCOMPARE(eur.toDouble(), 93.83);
            QCOMPARE(usd.toDouble(), 79.8);
        }
    }

    // The bank may quote per 10 or 100 units: the window prices per unit, from the reply and
    // from the cache alike, while the cache keeps the bank's own form.
    void quotePerHundredUnitsIsPricedPerUnit()
    {
        m_server.setResponse(RatesServer::answer(fixture(QStringLiteral("nominal.xml"))));
        setService(m_server.url(), 2000);
        QString eur, usd;
        QVERIFY(runProbe(&eur, &usd));
        QCOMPARE(eur.toDouble(), 93.83); // 9198.76 / 100 * 1.02
        QCOMPARE(usd.toDouble(), 79.8);  // 782.343 / 10 * 1.02
        {
            QScopedPointer<QSettings> cache(cacheStore());
            QCOMPARE(cache->value(QStringLiteral("quot/2/nominal")).toInt(), 100);
            QCOMPARE(cache->value(QStringLiteral("quot/2/value")).toDouble(), 9198.76);
        }
        // With the port refused, the second run can take its rates only from the cache.
        setService(closedPortUrl());
        QVERIFY(runProbe(&eur, &usd));
        // Had the price per unit been cached and then divided again, the window would show 0.94.
        QCOMPARE(eur.toDouble(), 93.83);
        QCOMPARE(usd.toDouble(), 79.8);
    }

    // A megabyte on the wire that inflates to a gibibyte: asked for uncompressed, and counted
    // as it comes whatever the server sends, so it is refused as too large at once.
    void compressedReplyIsCountedAsItComes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("gzip whatever was asked") << int(InflatingServer::CompressedAlways);
        QTest::newRow("gzip only when asked") << int(InflatingServer::CompressedIfAsked);
    }
    void compressedReplyIsCountedAsItComes()
    {
        QFETCH(int, mode);
        // The body is 2^30 bytes once unpacked; the row decides when it is sent compressed.
        InflatingServer server(1LL << 30, InflatingServer::Mode(mode));
        QVERIFY(server.compressedBytes() > 1024 * 1024);
        // The timeout is twice the 5 seconds allowed below, so passing that check means the reply
        // was refused for its size and not because time ran out.
        setService(server.url(), 10000);
        // Measured after the server is built, so the memory spent on building it is already in the
        // base and does not count as growth.
        const qint64 peakBefore =
            InflatingServer::peakKilobytes(QCoreApplication::applicationPid());
        JCbrCurrency source;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!source.update(requested));
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        const qint64 grown =
            InflatingServer::peakKilobytes(QCoreApplication::applicationPid()) - peakBefore;
        // The limit is 100 MiB, less than a tenth of the unpacked body, so the reply cannot have
        // been held in memory whole.
        QVERIFY2(grown < 100 * 1024, qPrintable(QString::number(grown)));
        QCOMPARE(describe(source.quotes()), describe(JCurrency::builtInQuotes()));
        QVERIFY(cacheFile().isEmpty());
        // Exactly one request was made, and it asked for an uncompressed body in both modes.
        QCOMPARE(server.acceptEncodings(), QList<QByteArray>{"identity"});
    }

    // An int counting hundredths ends at 21474836.47, which a rate of about 21.05 million reaches
    // after the 1.02 surcharge. The limit of a million per unit stays well below that.
    void implausibleCachedRateNeverReachesTheWindow_data()
    {
        QTest::addColumn<double>("eurValue");
        QTest::addColumn<double>("eur");
        QTest::addColumn<double>("usd");
        // Above about 21 million an int rounding of the surcharged rate wrapped to negative.
        QTest::newRow("25 million: damaged") << 2.5e7 << 59.16 << 48.96;
        QTest::newRow("a million: the highest kept") << 1e6 << 1020000.0 << 79.8;
    }
    // At 25 million the whole cache is dropped and the built-in pair is shown: 58 * 1.02 = 59.16
    // and 48 * 1.02 = 48.96. At exactly a million both cached rates are kept, giving 1020000 and
    // 79.8.
    void implausibleCachedRateNeverReachesTheWindow()
    {
        QFETCH(double, eurValue);
        QFETCH(double, eur);
        QFETCH(double, usd);
        {
            QScopedPointer<QSettings> cache(cacheStore());
            cache->setValue("quot/size", 2);
            cache->setValue("quot/1/numCode", 840);
            cache->setValue("quot/1/nominal", 1);
            cache->setValue("quot/1/value", 78.2343);
            cache->setValue("quot/2/numCode", 978);
            cache->setValue("quot/2/nominal", 1);
            cache->setValue("quot/2/value", eurValue);
            cache->sync();
        }
        // No fresh reply may replace the planted cache before the window reads it.
        setService(closedPortUrl());
        QString shownEur, shownUsd;
        QVERIFY(runProbe(&shownEur, &shownUsd));
        QCOMPARE(shownEur.toDouble(), eur);
        QCOMPARE(shownUsd.toDouble(), usd);
    }

private:
    // Declared first, so it exists before the server and the refused port and outlives them.
    TestEnvironment m_env;
    RatesServer m_server;
    RefusedPort m_refused;
};

// This process needs no GUI application, because the window runs in the probe's own process.
QTEST_GUILESS_MAIN(TestRates)
#include "tst_rates.moc"
