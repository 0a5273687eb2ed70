// The printed project list's table as a reader sees it on the page: column heads break only
// between words, and an amount is never split over two lines.
#include "reports/reportprinter.h"
#include "testenvironment.h"

#include <QJsonDocument>
#include <QPrinter>
#include <QProcess>
#include <QtTest>

namespace {

// The text of the page, line by line as pdftotext lays it out.
QStringList pdfLines(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
}

bool onOneLine(const QStringList &lines, const QString &text)
{
    for (const QString &line : lines) {
        if (line.contains(text))
            return true;
    }
    return false;
}

} // namespace

class TestPrintLayout : public QObject
{
    Q_OBJECT
private slots:
    void headsAndAmountsStayWhole_data()
    {
        QTest::addColumn<QString>("currency");
        QTest::newRow("roubles") << "руб.";
        QTest::newRow("euro") << "евро";
    }
    void headsAndAmountsStayWhole()
    {
        QFETCH(QString, currency);
        // A total above ten million and prices in the millions: the widest amounts there are.
        const QString json =
            QStringLiteral(
                "{\"signature\": \"KALVOR_V1\", \"title\": \"Гостиница\", \"number\": 7, "
                "\"datestr\": \"01.02.2027\", \"name\": \"Заказчик\", \"phone\": \"\", "
                "\"email\": \"\", \"currency\": \"%1\", \"total\": \"25 510 000.0\", \"spec\": ["
                "{\"idstr\": 1, \"articul\": \"OR-650-26\", \"caption\": \"Чугунный радиатор\", "
                "\"amount\": 1000, \"price\": \"12 755.0\", \"summ\": \"12 755 000.0\"}, "
                "{\"idstr\": 2, \"articul\": \"QU-950-26\", \"caption\": \"Чугунный радиатор\", "
                "\"amount\": 10, \"price\": \"1 275 500.0\", \"summ\": \"12 755 000.0\"}]}")
                .arg(currency);
        const QVariantMap record = QJsonDocument::fromJson(json.toUtf8()).toVariant().toMap();
        TestEnvironment env;
        const QString pdf = env.path() + QStringLiteral("/layout.pdf");
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // the users' paper, narrower than Letter
        printer.setPageSize(QPageSize(QPageSize::A4));
        ReportPrinter::printRecord(record, &printer);

        const QStringList lines = pdfLines(pdf);
        for (const QString &whole :
             {QStringLiteral("Артикул"), QStringLiteral("Наименование"), QStringLiteral("Кол-во"),
              QStringLiteral("Стоимость,"), QStringLiteral("Сумма,"), currency,
              QStringLiteral("25 510 000.0"), QStringLiteral("12 755 000.0"),
              QStringLiteral("1 275 500.0")})
            QVERIFY2(onOneLine(lines, whole),
                     qPrintable(whole + " broken in:\n" + lines.join('\n')));
    }
};

QTEST_MAIN(TestPrintLayout)
#include "tst_printlayout.moc"
