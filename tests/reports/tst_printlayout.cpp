// The printed project list's table as a reader sees it on the page: column heads break only
// between words, an amount is never split over two lines, and the note keeps to one page.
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

// The text of each page, as pdftotext parts them.
QStringList pdfPages(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
}

QVariantMap projectOf(int rows)
{
    QVariantList spec;
    for (int i = 0; i < rows; ++i)
        spec << QVariantMap{{"idstr", i + 1},        {"articul", QStringLiteral("OR-%1").arg(i)},
                            {"caption", "Радиатор"}, {"amount", 1},
                            {"price", "100.0"},      {"summ", "100.0"}};
    return {{"title", "Гостиница"}, {"number", 7},        {"datestr", "01.02.2027"},
            {"name", "Заказчик"},   {"currency", "руб."}, {"total", "100.0"},
            {"spec", spec}};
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

    // One more row at a time moves the note down by less than its own height, so one of these
    // lists would end a page inside it: "Примечание:" and its last line share a page, the
    // next one whenever they cannot share the page the list ends on.
    void noteKeepsToOnePage()
    {
        TestEnvironment env;
        bool nextPage = false;
        for (int rows = 1; rows < 80 && !nextPage; ++rows) {
            const QString pdf = env.path() + QStringLiteral("/note-%1.pdf").arg(rows);
            QPrinter printer(QPrinter::ScreenResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageSize(QPageSize(QPageSize::A4));
            QVERIFY(ReportPrinter::printRecord(projectOf(rows), &printer));
            const QStringList pages = pdfPages(pdf);
            int heading = -1, last = -1;
            for (int i = 0; i < pages.size(); ++i) {
                if (pages.at(i).contains(QStringLiteral("Примечание:")))
                    heading = i;
                if (pages.at(i).contains(QStringLiteral("Срок поставки: 7-10 дней.")))
                    last = i;
            }
            QVERIFY2(heading >= 0 && heading == last,
                     qPrintable(QStringLiteral("%1 rows: the note on pages %2 and %3")
                                    .arg(rows)
                                    .arg(heading + 1)
                                    .arg(last + 1)));
            nextPage = heading > 0 && !pages.at(heading).contains(QStringLiteral("OR-"));
        }
        QVERIFY2(nextPage, "no list filled the first page");
    }
};

QTEST_MAIN(TestPrintLayout)
#include "tst_printlayout.moc"
