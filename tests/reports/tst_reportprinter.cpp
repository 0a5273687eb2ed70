/*
 * Checks the quote at two levels: the HTML that ReportPrinter::fillTemplate makes from a template
 * and a record, and the PDF that printRecord or the print dialog makes from that HTML. Records
 * start as JSON text, become variant maps, and most go through SellerDetails for the supplier
 * block. Finished PDFs are read back with the command line programs pdftotext, pdftoppm, pdfimages
 * and pdfinfo, which must be on the path. The tests share one temporary environment, set up before
 * the first of them, and write their files there.
 */
#include "kalvorversion.h"
#include "modalanswerer.h"
#include "reports/reportprinter.h"
#include "reports/sellerdetails.h"
#include "testenvironment.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QTextDocument>
#include <QtTest>
#include <algorithm>

namespace {

// Malformed JSON raises no error here: the parser gives a null document, which turns into an empty
// map. A slip in a literal therefore shows up later as missing values.
QVariantMap record(const char *json)
{
    return QJsonDocument::fromJson(json).toVariant().toMap();
}

// As the application object hands it over: with the supplier block and banner.
QVariantMap threeRowProject()
{
    // The sums agree with each other: 80 000 + 15 000 + 3 765 = 98 765. The first caption holds a
    // line break and the second a double quote, so each print of this record also passes through
    // the break and escape handling.
    return SellerDetails().withSupplier(record(
        "{ \"signature\": \"KALVOR_V1\", \"title\": \"Особняк на Лесной\", \"number\": 42, "
        "\"datestr\": \"15.07.2026\", \"name\": \"Пётр Смирнов\", \"phone\": \"+7 912 555-01-02\", "
        "\"email\": \"smirnov@example.org\", \"currency\": \"руб.\", \"total\": \"98 765.0\", "
        "\"spec\": [ {\"idstr\": 1, \"articul\": \"OR-10\", \"caption\": \"Чугунный радиатор "
        "KALVOR Orlanda\\n10 секций\", \"amount\": 2, \"price\": \"40 000.0\", \"summ\": \"80 "
        "000.0\"}, {\"idstr\": 2, \"articul\": \"VA-12\", \"caption\": \"Клапан угловой "
        "1/2\\\"\", \"amount\": 3, \"price\": \"5 000.0\", \"summ\": \"15 000.0\"}, {\"idstr\": 3, "
        "\"articul\": \"PB-01\", \"caption\": \"Труба декоративная\", \"amount\": 1, "
        "\"price\": \"3 765.0\", \"summ\": \"3 765.0\"} ]}"));
}

// Gives the text of all pages as one line, in which tests can look for phrases and compare
// positions.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // A text that no test expects, so that a stuck or failed reader fails the comparison.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("[pdftotext failed on %1]").arg(pdf);
    // Line ends, page ends and runs of blanks each become one blank, so a phrase that wraps on the
    // page is still found whole.
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// The pages of a PDF as PNG files, in page order.
QStringList pageImages(const QString &pdf, const QString &prefix)
{
    // pdftoppm takes this as the start of its file names and adds a dash, the page number and the
    // extension, so the images land beside the PDF.
    const QString base = QFileInfo(pdf).dir().filePath(prefix);
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"), pdf, base});
    // An empty list stands for failure; the caller's check that there is more than one page
    // catches it.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    QStringList pages;
    // Sorting by name is sorting by page, because pdftoppm pads the numbers to equal width: of
    // twelve pages the second is 02 and comes before 10. The prefix in the filter keeps the images
    // of two PDFs in one directory apart.
    for (const QString &name : QFileInfo(pdf).dir().entryList({prefix + QStringLiteral("-*.png")},
                                                              QDir::Files, QDir::Name))
        pages << QFileInfo(pdf).dir().filePath(name);
    return pages;
}

} // namespace

class TestReportPrinter : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this once ahead of the test functions, so m_env is set in all of them.
    void initTestCase() { m_env.reset(new TestEnvironment); }

    // Each row is a template, a record as JSON and the exact text expected; QtTest runs
    // fillTemplate() once for each row.
    void fillTemplate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("expected");

        // A marker without a value stays as it is, and so does one whose value is the list of
        // rows. The title inside the row does not replace the top-level T.
        QTest::newRow("no markers: values only, spec unused")
            << "A {$title} B {$missing} {$spec}"
            << "{\"title\": \"T\", \"spec\": [{\"title\": \"row\"}]}"
            << "A T B {$missing} {$spec}";
        // A begin marker found at index 0 must count as found, not be taken for "none".
        QTest::newRow("marker at position 0") << "{repeatBegin1}<{$a}>{repeatEnd1}!"
                                              << "{\"spec\": [{\"a\": 1}, {\"a\": 2}]}"
                                              << "<1><2>!";
        QTest::newRow("empty list drops the block") << "x{repeatBegin1}<{$a}>{repeatEnd1}y"
                                                    << "{\"spec\": []}"
                                                    << "xy";
        QTest::newRow("absent list drops the block") << "x{repeatBegin1}<{$a}>{repeatEnd1}y"
                                                     << "{\"title\": \"t\"}"
                                                     << "xy";
        QTest::newRow("three rows in order at the marker")
            << "[{repeatBegin1}{$idstr}:{$articul};{repeatEnd1}] end"
            << "{\"spec\": [{\"idstr\": 1, \"articul\": \"A\"}, {\"idstr\": 2, \"articul\": "
               "\"B\"}, {\"idstr\": 3, \"articul\": \"C\"}]}"
            << "[1:A;2:B;3:C;] end";
        // A carriage return with its line feed is one break: "c\r\nd\re" gives "c d e", with one
        // blank for the pair and one for the lone return.
        QTest::newRow("line breaks: rows get <br/>, top level a blank")
            << "{$name}|{$title}|{repeatBegin1}{$caption}{repeatEnd1}"
            << "{\"name\": \"a\\nb\", \"title\": \"c\\r\\nd\\re\", \"spec\": [{\"caption\": "
               "\"c\\nd\"}]}"
            << "a b|c d e|c<br/>d";
        QTest::newRow("missing row key stays literal") << "{repeatBegin1}{$fax}/{$a}{repeatEnd1}"
                                                       << "{\"spec\": [{\"a\": 1}]}"
                                                       << "{$fax}/1";
        // Both rows print "руб.": the first row's own currency gives way to the top-level one, and
        // the second row has none.
        QTest::newRow("top-level key wins inside the block")
            << "{repeatBegin1}{$currency} {$a};{repeatEnd1}"
            << "{\"currency\": \"руб.\", \"spec\": [{\"currency\": \"row\", \"a\": 1}, {\"a\": 2}]}"
            << "руб. 1;руб. 2;";
        // One name here is the start of another, b and bb, so a marker has to match up to its
        // closing brace. The third row gives 7, 10 and 9, hence "7109"; the empty row leaves all
        // three markers standing.
        QTest::newRow("rows with different keys each fill their own")
            << "{repeatBegin1}{$b}{$d}{$bb};{repeatEnd1}"
            << "{\"spec\": [{\"a\": 0, \"b\": 1, \"c\": 2, \"d\": 3}, {\"b\": 4, \"d\": 5}, "
               "{\"a\": 6, "
               "\"b\": 7, \"ba\": 8, \"bb\": 9, \"d\": 10}, {\"d\": 11}, {\"b\": 12}, {\"a\": 13, "
               "\"b\": "
               "14, \"c\": 15, \"d\": 16}, {}]}"
            << "13{$bb};45{$bb};7109;{$b}11{$bb};12{$d}{$bb};1416{$bb};{$b}{$d}{$bb};";
        // Only the first block is repeated. In the second the top-level {$t} is still filled,
        // while {$a} stays literal because it has a value only within a row.
        QTest::newRow("second block keeps its markers and row placeholders")
            << "{repeatBegin1}{$a}{repeatEnd1}|{repeatBegin1}{$a}{$t}{repeatEnd1}"
            << "{\"t\": \"T\", \"spec\": [{\"a\": 1}]}"
            << "1|{repeatBegin1}{$a}T{repeatEnd1}";
        QTest::newRow("end marker before begin marker: no block")
            << "{repeatEnd1}{$t}{repeatBegin1}{$a}"
            << "{\"t\": \"T\", \"spec\": [{\"a\": 1}]}"
            << "{repeatEnd1}T{repeatBegin1}{$a}";
        QTest::newRow("values converted to text") << "{$n} {$d} {$b}"
                                                  << "{\"n\": 17, \"d\": 1.5, \"b\": true}"
                                                  << "17 1.5 true";
        // A null and an empty string both print as nothing, unlike an absent key, whose marker
        // stays. The whole numbers include both ends of the 64-bit range and 9007199254740993,
        // which is 2^53 + 1 and would lose its last digit if it passed through a double.
        QTest::newRow("row values converted to text")
            << "{repeatBegin1}{$n}|{$d}|{$b}|{$e};{repeatEnd1}"
            << "{\"spec\": [{\"n\": 0, \"d\": 1.5, \"b\": true, \"e\": null}, {\"n\": -7, \"d\": "
               "-0.25, \"b\": false, \"e\": \"\"}, {\"n\": -9223372036854775808}, {\"n\": "
               "9223372036854775807}, {\"n\": 9007199254740993}, {\"n\": 1e3}]}"
            << "0|1.5|true|;-7|-0.25|false|;-9223372036854775808|{$d}|{$b}|{$e};"
               "9223372036854775807|{$d}|{$b}|{$e};9007199254740993|{$d}|{$b}|{$e};"
               "1000|{$d}|{$b}|{$e};";
        // The special characters of the first value stand at positions 0, 7, 8, 16, 24 and 27, on
        // both sides of multiples of eight and at both ends. The second value has none, and the
        // third has nothing else.
        QTest::newRow("long row values are escaped wherever the characters fall")
            << "{repeatBegin1}[{$caption}]{repeatEnd1}"
            << "{\"spec\": [{\"caption\": \"<bcdefg&\\\"ijklmno>qrstuvw\\nyz&\"}, {\"caption\": "
               "\"abcdefghijklmnopqrstuvwxyz\"}, {\"caption\": \"\\n\\n\\n\\n\\n\\n\\n\\n\"}]}"
            << "[&lt;bcdefg&amp;&quot;ijklmno&gt;qrstuvw<br/>yz&amp;][abcdefghijklmnopqrstuvwxyz]"
               "[<br/><br/><br/><br/><br/><br/><br/><br/>]";
        // Escaping has to come before line breaks turn into <br/>, or the tag itself would be
        // printed as text.
        QTest::newRow("values are HTML-escaped, the template is not")
            << "<b>{$name}</b>{repeatBegin1}<td>{$caption}</td>{repeatEnd1}"
            << "{\"name\": \"A & <B>\", \"spec\": [{\"caption\": \"1/2\\\" <i>\\nx\"}]}"
            << "<b>A &amp; &lt;B&gt;</b><td>1/2&quot; &lt;i&gt;<br/>x</td>";
        // The block holds two layouts: the part between the group markers for rows whose groupLine
        // is true, the rest for the others. A groupLine of false counts the same as none, so the
        // second row gives [R] and its a, 2, is not printed.
        QTest::newRow("a group line takes the group row, other rows the row")
            << "{repeatBegin1}{groupBegin1}[{$caption}]{groupEnd1}<{$a}>{repeatEnd1}"
            << "{\"spec\": [{\"a\": 1}, {\"groupLine\": true, \"caption\": \"R\", \"a\": 2}, "
               "{\"groupLine\": false, \"a\": 3}]}"
            << "<1>[R]<3>";
        QTest::newRow("without a group row a group line is a row")
            << "{repeatBegin1}<{$a}>{repeatEnd1}"
            << "{\"spec\": [{\"groupLine\": true, \"a\": 2}]}"
            << "<2>";
        // Group markers count only between the repeat markers. Here they stand before the block,
        // so they are copied as text and the group line falls back to the ordinary row layout.
        QTest::newRow("a group row outside the block is text")
            << "{groupBegin1}x{groupEnd1}{repeatBegin1}<{$a}>{repeatEnd1}"
            << "{\"spec\": [{\"groupLine\": true, \"a\": 2}]}"
            << "{groupBegin1}x{groupEnd1}<2>";
        // Name and title hold each other's markers, and the caption holds that of a key its row
        // does have. Filling the markers one after another over the whole text would replace them
        // a second time.
        QTest::newRow("a value is never searched again")
            << "{$name}|{$title}|{repeatBegin1}{$caption}{repeatEnd1}"
            << "{\"name\": \"{$title}\", \"title\": \"{$name}\", \"spec\": [{\"caption\": "
               "\"{$articul}\", \"articul\": \"A\"}]}"
            << "{$title}|{$name}|{$articul}";
    }

    void fillTemplate()
    {
        QFETCH(QString, text);
        QFETCH(QString, json);
        QFETCH(QString, expected);
        const QString path = m_env->path() + QStringLiteral("/template.html");
        QFile file(path);
        // All data rows reuse one path, so the old content has to go: a shorter template would
        // otherwise keep the tail of a longer one.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        // Closing writes out the buffered text before fillTemplate opens the same path.
        file.close();
        const QVariantMap data = QJsonDocument::fromJson(json.toUtf8()).toVariant().toMap();
        QCOMPARE(ReportPrinter::fillTemplate(path, data), expected);
    }

    void unreadableTemplateGivesEmptyText()
    {
        // QCOMPARE treats a null and an empty QString as equal, so either one passes.
        QCOMPARE(ReportPrinter::fillTemplate(m_env->path() + "/none.html", threeRowProject()),
                 QString());
    }

    void printTemplateFillsEveryPlaceholder()
    {
        const QString html =
            ReportPrinter::fillTemplate(ReportPrinter::printTemplatePath(), threeRowProject());
        // A marker survives filling when its key has no value, so any "{$" left over means that
        // the template asks for something the record and supplier block do not give.
        QVERIFY(!html.contains(QLatin1String("{$")));
        QVERIFY(!html.contains(QLatin1String("{repeat")));
        QVERIFY(!html.contains(QLatin1String("{group")));
        QVERIFY(html.contains(QLatin1String(":/templates/ru/head.png")));
        QVERIFY(html.contains(QStringLiteral("Чугунный радиатор KALVOR Orlanda<br/>10 секций")));
    }

    void threeRowRecordPrintsAsAQuote()
    {
        const QString pdf = m_env->path() + QStringLiteral("/quote.pdf");
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        ReportPrinter::printRecord(threeRowProject(), &printer);

        const QString text = pdfText(pdf);
        for (const QString &expected :
             {"Поставщик:", "Покупатель:", "Пётр Смирнов", "телефон: +7 912 555-01-02",
              "электр. почта: smirnov@example.org", "Проект:", "Особняк на Лесной",
              "№ 42 от 15.07.2026", "Итого:", "98 765.0",
              "Примечание:", "Срок поставки: 7-10 дней."})
            QVERIFY2(text.contains(expected), qPrintable(expected + " missing in: " + text));
        // Looked for as two pieces, since the column head may be broken between its words.
        QVERIFY2(text.contains(QStringLiteral("Сумма,")) && text.contains("руб."),
                 qPrintable(text));
        const int first = text.indexOf(QLatin1String("OR-10"));
        const int second = text.indexOf(QLatin1String("VA-12"));
        const int third = text.indexOf(QLatin1String("PB-01"));
        // indexOf gives -1 for text that is absent. With the first position at least 0 and the
        // others strictly rising, all three are present as well as in order.
        QVERIFY2(first >= 0 && first < second && second < third, qPrintable(text));
        const int radiator = text.indexOf(QStringLiteral("Чугунный радиатор KALVOR Orlanda"));
        const int valve = text.indexOf(QStringLiteral("Клапан угловой"));
        const int pipe = text.indexOf(QStringLiteral("Труба декоративная"));
        QVERIFY2(radiator >= 0 && radiator < valve && valve < pipe, qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("80 000.0")));
        QVERIFY(text.contains(QStringLiteral("Клапан угловой 1/2\"")));

        // The banner is on the page.
        QProcess images;
        images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        images.waitForFinished(30000);
        // The list opens with two heading lines, and splitting after the last line end adds an
        // empty piece. No image thus gives 3 pieces and one image gives 4.
        QVERIFY2(images.readAllStandardOutput().split('\n').size() > 3, "no banner image");
    }

    // The PDF's properties name the project and the program.
    void pdfPropertiesNameTheProjectAndTheProgram()
    {
        const QString pdf = m_env->path() + QStringLiteral("/properties.pdf");
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QVERIFY(ReportPrinter::printRecord(threeRowProject(), &printer));
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished(30000));
        QCOMPARE(info.exitCode(), 0);
        QMap<QString, QString> fields;
        for (const QString &line : QString::fromUtf8(info.readAllStandardOutput()).split('\n')) {
            // Splitting at the first colon keeps values that contain colons, such as times, in one
            // piece. Lines without a colon are skipped.
            const int colon = line.indexOf(QLatin1Char(':'));
            if (colon > 0)
                fields.insert(line.left(colon), line.mid(colon + 1).trimmed());
        }
        QCOMPARE(fields.value(QStringLiteral("Title")), QStringLiteral("Особняк на Лесной"));
        // The compiler joins the two literals, which needs KALVOR_VERSION to be a string literal
        // macro.
        QCOMPARE(fields.value(QStringLiteral("Creator")), QStringLiteral("Kalvor " KALVOR_VERSION));
    }

    // The page shows a blank where a top-level value has a line break, not glued words.
    void lineBreakInAHeaderValuePrintsAsABlank()
    {
        const QString pdf = m_env->path() + QStringLiteral("/linebreak.pdf");
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QVariantMap data = threeRowProject();
        // The three fields take the three kinds of line break: a line feed, the pair, and a lone
        // carriage return. pdfText folds runs of blanks, so the exact number of blanks is checked
        // by the rows of fillTemplate_data() instead.
        data[QStringLiteral("name")] = QStringLiteral("Дом\nу озера");
        data[QStringLiteral("title")] = QStringLiteral("Дача\r\nу реки");
        data[QStringLiteral("email")] = QStringLiteral("a@b.ru\rуч");
        ReportPrinter::printRecord(data, &printer);
        const QString text = pdfText(pdf);
        for (const QString &expected : {QStringLiteral("Дом у озера"),
                                        QStringLiteral("Дача у реки"), QStringLiteral("a@b.ru уч")})
            QVERIFY2(text.contains(expected), qPrintable(expected + " missing in: " + text));
    }

    // Directional formatting typed into a field turns only that field: the text printed after
    // it on the same line or the next reads as it was written.
    void directionOfAValueStaysInsideIt_data()
    {
        // The value replaces the project's top-level value of that key; "after" is text printed
        // behind it that must still read forwards.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("after");
        // U+202E forces right-to-left order until it is ended or the paragraph ends, and nothing
        // in the value ends it.
        QTest::newRow("override in the phone")
            << "phone" << QStringLiteral("\u202E+7 912 555-01-02") << "smirnov@example.org";
        // U+2069 closes an open isolate. If the value is merely put inside one, this mark ends it
        // early and the override lands outside.
        QTest::newRow("override after a closing mark")
            << "phone" << QStringLiteral("+7\u2069\u202E 912") << "smirnov@example.org";
        // U+202B opens an embedding and U+2067 an isolate, and the value closes neither.
        QTest::newRow("embedding left open")
            << "phone" << QStringLiteral("\u202B\u2067+7 912") << "smirnov@example.org";
        QTest::newRow("override in the number")
            << "number" << QStringLiteral("42\u202E") << "от 15.07.2026";
        // No control characters here: the letters themselves run right to left and could pull the
        // neutral characters and digits after them along.
        QTest::newRow("Hebrew name")
            << "name" << QStringLiteral("\u05D3\u05D5\u05D3 42") << "телефон: +7 912 555-01-02";
    }

    void directionOfAValueStaysInsideIt()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, after);
        const QString pdf = m_env->path() + QStringLiteral("/direction.pdf");
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QVariantMap data = threeRowProject();
        data[key] = value;
        QVERIFY(ReportPrinter::printRecord(data, &printer));
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(after), qPrintable(after + " missing in: " + text));
        // the banner's address and width are attributes, never wrapped
        const QString html = ReportPrinter::fillTemplate(ReportPrinter::printTemplatePath(), data);
        QVERIFY(html.contains(QStringLiteral("src=\":/templates/ru/head.png\" width=\"550\"")));
    }

    // Printed page by page for its progress, the quote must look exactly as the framework's
    // own document printing lays it out: margins, page breaks, page numbers.
    void pagesAsTheFrameworkPrintsThem()
    {
        QVariantMap data = threeRowProject();
        QVariantList spec = data.value(QStringLiteral("spec")).toList();
        // The index stays within the three original rows, so they repeat in turn up to 43 rows,
        // enough to run past one page. The total no longer matches, which does not matter because
        // both PDFs come from the same data.
        for (int i = 0; i < 40; ++i)
            spec << spec.at(i % 3);
        data[QStringLiteral("spec")] = spec;
        const QString ours = m_env->path() + QStringLiteral("/ours.pdf");
        const QString framework = m_env->path() + QStringLiteral("/framework.pdf");
        QList<int> reported;
        {
            QPrinter printer(QPrinter::ScreenResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(ours);
            // Returning true lets the printing go on; stoppedPrintReportsFailure() covers the
            // other answer.
            QVERIFY(ReportPrinter::printRecord(data, &printer, [&reported](int percent) {
                reported << percent;
                return true;
            }));
        }
        {
            QPrinter printer(QPrinter::ScreenResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(framework);
            QTextDocument document;
            // The same HTML goes straight to QTextDocument, so a difference between the PDFs comes
            // from how printRecord lays out and paints the pages.
            document.setHtml(ReportPrinter::fillTemplate(ReportPrinter::printTemplatePath(), data));
            document.print(&printer);
        }
        QVERIFY(reported.size() > 3);
        QCOMPARE(reported.last(), 100);
        // Equal neighbours pass: the percentage may stand still between reports but not fall.
        QVERIFY(std::is_sorted(reported.cbegin(), reported.cend()));

        const QStringList oursPages = pageImages(ours, QStringLiteral("ours"));
        const QStringList frameworkPages = pageImages(framework, QStringLiteral("framework"));
        // With a single page no page break would be compared. An empty list from a failed pdftoppm
        // is caught here too.
        QVERIFY(oursPages.size() > 1);
        QCOMPARE(oursPages.size(), frameworkPages.size());
        // The comparison is of pixels, at the one resolution pageImages uses for both PDFs, so
        // even a small shift of a line fails it.
        for (int i = 0; i < oursPages.size(); ++i)
            QVERIFY2(QImage(oursPages.at(i)) == QImage(frameworkPages.at(i)),
                     qPrintable(QStringLiteral("page %1 differs").arg(i + 1)));
    }

    void stoppedPrintReportsFailure()
    {
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_env->path() + QStringLiteral("/stopped.pdf"));
        int calls = 0;
        QVERIFY(!ReportPrinter::printRecord(threeRowProject(), &printer, [&calls](int percent) {
            ++calls;
            // Refuses from 60 percent on. The expected count of 2 stands for one report let
            // through, one refused, and no further call after the refusal.
            return percent < 60;
        }));
        QCOMPARE(calls, 2);
    }

    void emptyRecordShowsNoDialog()
    {
        // The handler is there for the failing case: a dialog that did appear would be rejected
        // rather than wait for a user, and answered() would tell of it.
        ModalAnswerer answerer([](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
        QVERIFY(!ReportPrinter::print(QVariantMap()));
        QVERIFY(!answerer.answered());
    }

    void cancelledDialogPrintsNothing()
    {
        ModalAnswerer answerer([](QWidget *w) {
            // Inside the lambda QVERIFY leaves only the lambda, yet it still marks the running
            // test as failed.
            QVERIFY(qobject_cast<QPrintDialog *>(w));
            static_cast<QDialog *>(w)->reject();
        });
        QVERIFY(!ReportPrinter::print(threeRowProject()));
        // An empty record also makes print() return false, so this check is what shows that the
        // dialog really came up and was cancelled.
        QVERIFY(answerer.answered());
    }

    void acceptedDialogPrintsThePage()
    {
        const QString pdf = m_env->path() + QStringLiteral("/dialog.pdf");
        // Has to be in place before print(), which does not return until its modal dialog is
        // closed. The scoped pointer owns the answerer and keeps it alive through that call.
        QScopedPointer<ModalAnswerer> answerer(ModalAnswerer::printIntoPdf(pdf));
        QVERIFY(ReportPrinter::print(threeRowProject()));
        QVERIFY(answerer->answered());
        QVERIFY(pdfText(pdf).contains(QStringLiteral("Особняк на Лесной")));
    }

private:
    // Owned by the test object, so the environment lasts from initTestCase() until the last test
    // is done.
    QScopedPointer<TestEnvironment> m_env;
};

// Supplies main() with the application object that the print dialog and text layout need. The moc
// output is included below because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(TestReportPrinter)
#include "tst_reportprinter.moc"
