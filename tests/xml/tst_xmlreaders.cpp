// Both readers of outside XML (the bank's rates reply and the update manifest) against
// documents shaped to crash or exhaust a DOM parser.
#include "mainwindowharness.h"
#include "rates/jcbrcurrency.h"
#include "updater/qupdater.h"

#include <QtTest>
#include <ctime>
#include <sys/resource.h>

namespace {
const char ratesReader[] = "rates";
const char manifestReader[] = "manifest";

// A document of the reader's own format with extra markup inside its top element, and an
// optional document type declaration before it.
QByteArray document(const QByteArray &reader, const QByteArray &inside,
                    const QByteArray &doctype = QByteArray())
{
    // A reader name other than "rates" means the manifest here, in doctype() and in read(), so a
    // third reader needs a branch in each of the three.
    if (reader == ratesReader)
        return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>" + doctype +
               "<ValCurs Date=\"19.12.2026\">"
               "<Valute ID=\"R01235\"><NumCode>840</NumCode><CharCode>USD</CharCode>"
               "<Nominal>1</Nominal><Name>USD</Name><Value>78,2343</Value></Valute>"
               "<Valute ID=\"R01239\"><NumCode>978</NumCode><CharCode>EUR</CharCode>"
               "<Nominal>1</Nominal><Name>" +
               inside + "</Name><Value>91,9876</Value></Valute></ValCurs>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + doctype +
           "<update version=\"0\" revision=\"9\" build=\"3\"><description lang=\"ru\">" + inside +
           "</description><install><linux><source version=\"0\" revision=\"9\">"
           "http://127.0.0.1:9/files/kalvor.run</source></linux></install></update>";
}

// The declared name has to equal the top element that document() writes, ValCurs or update, so
// that the declaration fits its document.
QByteArray doctype(const QByteArray &reader, const QByteArray &declarations)
{
    return "<!DOCTYPE " + QByteArray(reader == ratesReader ? "ValCurs" : "update") + " [" +
           declarations + "]>";
}

// Highest resident memory of the process so far, which Linux reports in kilobytes. It never falls,
// so only a difference between two calls says something about the work between them.
long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// True when the reader accepts the document.
bool read(const QByteArray &reader, const QByteArray &bytes)
{
    if (reader == ratesReader) {
        JCbrCurrency source;
        return source.parseDaily(bytes);
    }
    // A key, so that the source is taken and a usable manifest gives outcome 0.
    QUpdater updater(0, 9, 0, QStringLiteral("http://127.0.0.1:9/kalvor.xml"), QStringLiteral("ru"),
                     nullptr, QString::fromLatin1(QByteArray(32, 'k').toBase64()));
    return updater.evaluateManifest(bytes) == 0;
}
} // namespace

class TestXmlReaders : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { MainWindowHarness::setApplicationIdentity(); }

    void hostileDocumentsAreRefusedQuickly_data()
    {
        // The column names and types must match the QFETCH lines of the test slot.
        QTest::addColumn<QByteArray>("reader");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("accepted");
        for (const QByteArray reader : {QByteArray(ratesReader), QByteArray(manifestReader)}) {
            // The reader's name goes into the row's tag, as in "rates: plain document", so the
            // same case stays distinct for the two readers.
            auto row = [&](const char *name, const QByteArray &bytes, bool accepted) {
                QTest::addRow("%s: %s", reader.constData(), name) << reader << bytes << accepted;
            };
            row("plain document", document(reader, "Евро"), true);
            // Up to eight levels in all: the rates value is the third, the description the second.
            row("five levels more", document(reader, "<a><b><c><d><e>x</e></d></c></b></a>"), true);
            // The rates document reaches 3 + 7 = 10 levels and the manifest 2 + 7 = 9, so both
            // pass the limit of eight.
            row("seven levels more",
                document(reader, "<a><b><c><d><e><f><g>x</g></f></e></d></c></b></a>"), false);
            // 40,000 pairs of 3 and 4 bytes make 280,000 bytes, well below a mebibyte, so the
            // depth and not the size has to cause the refusal.
            row("40,000 nested elements",
                document(reader,
                         QByteArray("<a>").repeated(40000) + QByteArray("</a>").repeated(40000)),
                false);
            row("40,000 nested, never closed", document(reader, QByteArray("<a>").repeated(40000)),
                false);
            // About 31 KB of input that would expand to 10,000 x 1,000 = 10 million characters.
            row("entity referenced 10,000 times",
                document(reader, QByteArray("&e;").repeated(10000),
                         doctype(reader, "<!ENTITY e \"" + QByteArray(1000, 'x') + "\">")),
                false);
            // Each entity holds ten references to the one before: l1 stands for 10 copies of
            // "lol", l2 for 100, and l9 for a thousand million, or 3 thousand million characters.
            QByteArray laughs = "<!ENTITY l0 \"lol\">";
            for (int i = 1; i < 10; ++i)
                laughs += "<!ENTITY l" + QByteArray::number(i) + " \"" +
                          QByteArray("&l" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
            row("billion laughs", document(reader, "&l9;", doctype(reader, laughs)), false);
            // A parser that resolved the entity would put a local file's content into the text.
            row("external entity",
                document(reader, "&x;",
                         doctype(reader, "<!ENTITY x SYSTEM \"file:///etc/passwd\">")),
                false);
            // Nothing is expanded here and the text is the plain document's: the declaration alone
            // must be enough for a refusal.
            row("declaration without a reference",
                document(reader, "Евро", doctype(reader, "<!ENTITY e \"x\">")), false);
            row("undeclared entity", document(reader, "&e;"), false);
            // The filler is exactly 1,048,576 bytes, and the markup around it takes the document
            // over that size.
            row("above a mebibyte", document(reader, QByteArray(1024 * 1024, 'x')), false);
        }
    }

    void hostileDocumentsAreRefusedQuickly()
    {
        QFETCH(QByteArray, reader);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, accepted);
        const long peakBefore = peakKilobytes();
        const std::clock_t started = std::clock();
        QCOMPARE(read(reader, bytes), accepted);
        // Generous bounds: a parser that expands or recurses takes minutes and gigabytes. The
        // process's own processor time, which a busy machine does not stretch.
        const long cpuMs = long((std::clock() - started) * 1000 / CLOCKS_PER_SEC);
        QVERIFY2(cpuMs < 5000, qPrintable(QString::number(cpuMs)));
        const long grownKb = peakKilobytes() - peakBefore;
        QVERIFY2(grownKb < 200 * 1024, qPrintable(QString::number(grownKb)));
    }
};

QTEST_GUILESS_MAIN(TestXmlReaders)
#include "tst_xmlreaders.moc"
