// The header token rule every office filler keeps: a token ends where its digits end.
#include "reports/headertokens.h"

#include <QtTest>

// Runs each template text with its list of values through HeaderTokens::filled and compares the
// result with the expected string. filled_data lays out the rows and QtTest calls filled once for
// each of them. The rows pin how far the number after the dollar sign reaches, what stays when no
// value has that number, and how text brought in by a value is treated.
class TestHeaderTokens : public QObject
{
    Q_OBJECT
private slots:
    void filled_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("expected");

        // letters, so that "$1" and a "0" could never pass for the tenth value
        QStringList eleven;
        for (int k = 0; k < 11; ++k)
            eleven << QString(QChar('A' + k));
        // A to H fill $0 to $7. With this list $10 has no value and must stay whole; replacing its
        // $1 would leave B0.
        QStringList eight = eleven.mid(0, 8);

        QTest::newRow("$10 is its own token") << "$10" << eleven << "K";
        QTest::newRow("beside its prefix") << "$1$10 $1" << eleven << "BK B";
        QTest::newRow("without a tenth value $10 stays") << "$10" << eight << "$10";
        QTest::newRow("no token of that number") << "$12 $100" << eleven << "$12 $100";
        QTest::newRow("a template without $10 as before")
            << "№ $1 от $2, $0" << eleven << "№ B от C, A";
        QTest::newRow("a letter ends a token") << "$1a $$1" << eleven << "Ba $B";
        QTest::newRow("leading zero is not token zero") << "$01" << eleven << "$01";

        QStringList later = eleven;
        later[0] = QStringLiteral("Заказ $5");
        // Value 0 puts $5 into the text, and that $5 then becomes value 5, F.
        QTest::newRow("a value bringing in a later token") << "$0" << later << "Заказ F";
        QStringList banner = eleven;
        banner[10] = QStringLiteral("Магазин $1");
        QTest::newRow("the last value is not searched again") << "$10" << banner << "Магазин $1";
        QStringList joined = eleven;
        joined[1] = QStringLiteral("$1");
        QTest::newRow("a value holding its own token") << "$1$1" << joined << "$1$1";
    }

    void filled()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, values);
        QFETCH(QString, expected);
        QCOMPARE(HeaderTokens::filled(text, values), expected);
    }
};

QTEST_GUILESS_MAIN(TestHeaderTokens)
#include "tst_headertokens.moc"
