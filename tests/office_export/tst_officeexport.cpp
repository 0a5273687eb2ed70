/*
 * Exports sample projects to spreadsheets, has LibreOffice convert them to CSV in one run, and
 * compares the cells with what each project should show. The setup slot does the exporting and
 * converting and leaves its results in members that the later tests read, so nothing that needs an
 * exported sheet works before it. Other tests bypass LibreOffice: they fill the real template or a
 * small one in memory, parse the result again, or compare the record's bytes with the codec's. The
 * template is found through an environment variable, and soffice must be on the path.
 */
#include "calcpayload.h"
#include "calcresult.h"
#include "modalanswerer.h"
#include "odsarchive.h"
#include "odscontent.h"
#include "reports/exportdispatcher.h"
#include "reports/exportpayload.h"
#include "reports/officeexport.h"
#include "reports/sellerdetails.h"
#include "testenvironment.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QLibrary>
#include <QProcess>
#include <QTextCodec>
#include <QXmlStreamReader>
#include <QtTest>
#include <zip.h>

namespace {

// One CSV cell. A default Field, empty and unquoted, also stands for a cell beyond the end of its
// line, so a short line and an empty cell compare alike.
struct Field
{
    QString text;
    // Set by the opening quote and not by the text, so a quoted empty cell still differs from an
    // unquoted one.
    bool quoted = false;
};
using Line = QList<Field>;

// LibreOffice's CSV with every text cell quoted: a field without quotes is a number cell.
QList<Line> parseCsv(const QString &csv)
{
    QList<Line> lines;
    Line line;
    Field field;
    bool inQuotes = false;
    for (int i = 0; i < csv.size(); ++i) {
        const QChar c = csv.at(i);
        if (inQuotes) {
            // A doubled quote inside a quoted cell is one quote of text, and ++i skips the second.
            // This has to be tested before the closing quote: "1/2""" reads as 1/2 and a quote,
            // where the other order would end the cell at the first of them.
            if (c == '"' && i + 1 < csv.size() && csv.at(i + 1) == '"') {
                field.text += '"';
                ++i;
            } else if (c == '"') {
                inQuotes = false;
            } else {
                // Commas and line feeds inside quotes land here as text, so a caption of two
                // paragraphs stays one cell and does not shift the lines below it.
                field.text += c;
            }
        } else if (c == '"') {
            inQuotes = true;
            field.quoted = true;
        } else if (c == ',') {
            line.append(field);
            field = Field();
        } else if (c == '\n') {
            // The last cell of a line has no comma after it, so the line feed stores it. A blank
            // sheet row still becomes a line of its own, which keeps line index and sheet row in
            // step.
            line.append(field);
            lines.append(line);
            line.clear();
            field = Field();
        } else if (c != '\r') {
            // Outside quotes a carriage return is dropped, so lines ending in CR LF split the same
            // way as lines ending in LF.
            field.text += c;
        }
    }
    // Stores a last line that has no line feed after it. Text that ends with a line feed leaves
    // both parts empty here, so no extra line appears and the tests can compare line counts
    // exactly.
    if (!line.isEmpty() || !field.text.isEmpty()) {
        line.append(field);
        lines.append(line);
    }
    return lines;
}

// A project row as the exporter takes it. Price and sum are display texts with a blank between
// thousands and a decimal point, such as "123 456.5", and the tests expect them to arrive as
// number cells; number and amount are integers.
QVariantMap row(int number, const QString &articul, const QString &caption, const QString &price,
                int amount, const QString &summ)
{
    return QVariantMap{{"idstr", number}, {"articul", articul}, {"caption", caption},
                       {"price", price},  {"amount", amount},   {"summ", summ}};
}

// The buyer, project number, date and currency are the same for every project, and
// spreadsheetReadsBack spells them out literally ("№ 12 от 21.12.2026", "Цена, руб."), so a change
// here needs the same change there.
QVariantMap project(const QString &title, const QVariantList &spec, const QString &total)
{
    return QVariantMap{{"title", title},
                       {"number", 12},
                       {"date", QDateTime(QDate(2026, 12, 21), QTime(0, 0))},
                       {"name", QStringLiteral("Ирина Волкова")},
                       {"phone", QStringLiteral("+7 921 000-11-22")},
                       {"email", QStringLiteral("volkova@example.org")},
                       {"currency", QStringLiteral("руб.")},
                       {"total", total},
                       {"spec", spec}};
}

// A project together with what its sheet must show. The cases are built with positional
// initialisers, so the order of these fields matters.
struct Case
{
    QString name;
    QVariantMap record;
    QString title;           // as the sheet shows it
    QString buyer;           // the name as the sheet shows it
    // The three numbers are compared as doubles, so "246913" matches whatever decimals the CSV
    // prints; number, article and caption are compared as text.
    QList<QStringList> rows; // number, article, caption, price, amount, sum as the sheet shows
    // Empty until initTestCase has exported the record.
    QString outputPath;
};

// The spreadsheet template as the source tree holds it.
QString sourceTemplate()
{
    return qEnvironmentVariable("KALVOR_SOURCE_DIR") + QStringLiteral("/templates/ru/template.ods");
}

// Gives the content.xml of the real template, or empty bytes when the package does not load.
QByteArray templateContent()
{
    OdsArchive archive;
    return archive.load(sourceTemplate()) ? archive.content() : QByteArray();
}

// Fills a content.xml and parses the result again, as the spreadsheet program would read it.
bool fillAndRead(const QByteArray &xml, const QStringList &header, const QList<QStringList> &rows,
                 OdsContent *back, QByteArray *filled = nullptr)
{
    OdsContent content;
    if (!content.parse(xml))
        return false;
    // The comma is the decimal separator of the values, so "12,5" becomes the number 12.5 while
    // "1.5" stays text.
    const QByteArray out = content.filled(header, rows, QLatin1Char(','));
    // Handed out before the second parse, so a caller can look at the bytes even when they do not
    // read back. When the first parse fails, the caller's array is left as it was.
    if (filled)
        *filled = out;
    return back->parse(out);
}

// Reads through to the end, as a fault deep in the document shows only there. After an error
// atEnd() is true, so the loop stops on broken input too.
bool wellFormed(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

// A data row with what a template may put there: a note and a heading's style on a token
// cell, a repeated token cell, covered cells, a formula, plain text, a token beyond the values
// and one beyond the eleven empty cells the scan gives up after. The row is the middle one of
// a repeated run inside a row group; below it the total.
const char *const dataRowFixture = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.3">
 <office:body><office:spreadsheet><table:table table:name="Sheet 'A'">
  <table:table-column table:number-columns-repeated="24"/>
  <table:table-row><table:table-cell><text:p>$0 &amp; $1</text:p></table:table-cell></table:table-row>
  <table:table-row-group>
   <table:table-row table:number-rows-repeated="3">
    <table:table-cell office:value-type="float" office:value="7"><office:annotation><text:p>note</text:p></office:annotation><text:h text:style-name="H1">r0</text:h></table:table-cell>
    <table:table-cell table:number-columns-repeated="2" office:value-type="string"><text:p>r1</text:p></table:table-cell>
    <table:covered-table-cell table:number-columns-repeated="2"/>
    <table:table-cell><text:p text:style-name="P1"><text:span>r2</text:span></text:p></table:table-cell>
    <table:table-cell table:formula="of:=1+1" office:value-type="float" office:value="2"><text:p>r3</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>шт. &lt;1&gt;</text:p></table:table-cell>
    <table:table-cell><text:p>r9</text:p></table:table-cell>
    <table:table-cell><text:p>r4</text:p></table:table-cell>
    <table:table-cell><text:p>r5</text:p></table:table-cell>
    <table:table-cell table:number-columns-repeated="11"/>
    <table:table-cell><text:p>r0</text:p></table:table-cell>
   </table:table-row>
  </table:table-row-group>
  <table:table-row><table:table-cell><text:p>$6</text:p></table:table-cell></table:table-row>
 </table:table>
 <table:named-expressions>
  <table:named-range table:name="data0" table:cell-range-address="$'Sheet ''A'''.$A$1"/>
  <table:named-range table:name="data1" table:cell-range-address="$'Sheet ''A'''.$A$5"/>
  <table:named-range table:name="datarow" table:cell-range-address="$'Sheet ''A'''.$A$3:.$X$3"/>
 </table:named-expressions>
 </office:spreadsheet></office:body>
</office:document-content>
)";

// Three records for the three cases of a data row: all values given, fewer values than tokens, and
// empty values. The leading apostrophe in "'7" marks a text: the cell shows 7 without it and is no
// number cell, while the plain "3" becomes one.
const QList<QStringList> dataRowRecords{
    {"OR-1", "Радиатор\n2 секции", "12,5", "=1+1", "3", "'7"}, {"x"}, {"", "", "", "", "", ""}};
// The fixture uses $0, $1 and $6, so the first, second and last value appear, and the ones between
// only keep the positions. "99,5" reads as a number, yet a header value stays text.
const QStringList dataRowHeader{"T<1>", "N\"2\"", "", "", "", "", "99,5"};

// A cell as the test tables spell it: value type, "=" and the number value, "formula", the
// style of its first paragraph, "note", "x" and its repeat count, then its text in quotes.
QString describe(const QDomElement &cell)
{
    // Returned without a repeat count, so two covered cells written as one repeated element give a
    // single "covered".
    if (cell.tagName() == QLatin1String("table:covered-table-cell"))
        return QStringLiteral("covered");
    // An absent value type is an empty string here and is taken out again below.
    QStringList parts{cell.attribute("office:value-type")};
    if (cell.hasAttribute("office:value"))
        parts << "=" + cell.attribute("office:value");
    if (cell.hasAttribute("table:formula"))
        parts << "formula";
    QStringList lines;
    // Only the first paragraph's style is noted, as lines is still empty when it is tested; later
    // paragraphs add just their text. The annotation's own paragraph must not count as cell text,
    // so it gives "note" and nothing else.
    for (QDomElement e = cell.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == QLatin1String("office:annotation"))
            parts << "note";
        else if (lines.isEmpty())
            parts << e.attribute("text:style-name");
        if (e.tagName() != QLatin1String("office:annotation"))
            lines << e.text();
    }
    if (cell.hasAttribute("table:number-columns-repeated"))
        parts << "x" + cell.attribute("table:number-columns-repeated");
    parts << "'" + lines.join('\n') + "'";
    // Removes the empty parts left by an absent type or style, which would otherwise show as
    // double blanks. The text part has at least its two quotes, so an empty cell still ends in ''.
    parts.removeAll(QString());
    return parts.join(' ');
}

// One entry per cell element. A repeated cell counts once, so a position in this list is not a
// column number: the fixture's last r0 is entry 10 here but column 22 in the sheet.
QStringList describeRow(const QDomElement &row)
{
    QStringList cells;
    for (QDomElement e = row.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        cells << describe(e);
    return cells;
}

} // namespace

// Qt Test calls the private slots in the order they are declared, initTestCase before the others,
// and runs a test once for each row its _data slot adds. A failing check returns from its slot at
// once, so whatever a test must restore has to be restored before the checks.
class TestOfficeExport : public QObject
{
    Q_OBJECT
private slots:
    // Does the slow work once for all tests: exports each case, waits for the opener, writes the
    // fixture sheet and converts everything together. When a check in here fails, Qt Test runs
    // none of the tests.
    void initTestCase()
    {
        m_env.reset(new TestEnvironment);
        // Ends the size with a double prime, which Windows-1251 does not have. The expected
        // captions show a plain quote in its place.
        const QString radiator = QStringLiteral(
            "Чугунный радиатор KALVOR Orlanda 650/500-10 1/2\u2033, 10 секций, вес 85.0 кг");
        // The first case also serves the package, opener and failed write tests, so it has to stay
        // one that exports without trouble.
        m_cases = {
            {"one row",
             project("Квартира на Мойке",
                     {row(1, "OR-650-10", radiator, "123 456.5", 2, "246 913.0")}, "246 913.0"),
             "Квартира на Мойке",
             "Ирина Волкова",
             {{"1", "OR-650-10",
               "Чугунный радиатор KALVOR Orlanda 650/500-10 1/2\", 10 секций, вес 85.0 кг",
               "123456.5", "2", "246913"}},
             {}},
            {"three rows and an accessory caption with its line feed",
             project("Особняк",
                     {row(1, "OR-650-10", radiator, "40 000.0", 2, "80 000.0"),
                      row(2, "VA-12", "Клапан угловой\nпрямой 1/2\u2033", "5 000.5", 3, "15 001.5"),
                      row(3, "PB-01", "Труба декоративная", "3 765.0", 1, "3 765.0")},
                     "98 766.5"),
             "Особняк",
             "Ирина Волкова",
             {{"1", "OR-650-10",
               "Чугунный радиатор KALVOR Orlanda 650/500-10 1/2\", 10 секций, вес 85.0 кг", "40000",
               "2", "80000"},
              {"2", "VA-12", "Клапан угловой\nпрямой 1/2\"", "5000.5", "3", "15001.5"},
              {"3", "PB-01", "Труба декоративная", "3765", "1", "3765"}},
             {}},
            {"a title with a character outside Windows-1251",
             project("Дача \U0001F3E0 у озера", {row(1, "=1+1", "01.02.2026", "10.0", 1, "10.0")},
                     "10.0"),
             "Дача ? у озера",
             "Ирина Волкова",
             // Texts stay texts: no formula, no date.
             {{"1", "=1+1", "01.02.2026", "10", "1", "10"}},
             {}},
            {"values holding control bytes",
             [] {
                 // Bytes 2, 3 and 5 separate the values in the payload, so one left in a value
                 // would split it; the others are not allowed in XML 1.0. The literals are cut
                 // after each escape because a hex escape takes every hex digit that follows:
                 // "\x01b" would be one character.
                 QVariantMap r = project(QStringLiteral("Дом\x02 1\x05"),
                                         {row(1, QStringLiteral("K\x03-1"),
                                              QStringLiteral("a\x01"
                                                             "b\x07"
                                                             "c\x1f"
                                                             "d"),
                                              "7.0", 1, "7.0")},
                                         "7.0");
                 // The length is given because the text holds a zero byte, where a conversion
                 // without it would stop. All six characters go in, and "Anna" comes out once the
                 // zero and the 2 are dropped.
                 r.insert("name", QString::fromLatin1("Ann\0a\x02", 6));
                 return r;
             }(),
             "Дом 1",
             "Anna",
             {{"1", "K-1", "abcd", "7", "1", "7"}},
             {}},
            {"the seller's own quote with the project's totals",
             [&] {
                 QVariantMap r =
                     project("Дом у реки", {row(1, "OR-650-10", radiator, "718.7", 2, "1 437.4")},
                             "1 437.4");
                 // The three entries below are optional in a record. Without them the sheet shows
                 // the maker's banner and supplier and an empty totals cell, which is what the
                 // other cases check. The ampersand and angle brackets test the escaping in header
                 // cells.
                 r.insert("bannerText", QStringLiteral("ИП Кузнецов & <партнёры>"));
                 r.insert("supplier", QStringLiteral("ИП Кузнецов & <партнёры>\nг. Тверь, "
                                                     "ул. Лесная, 5\nтел.: 8 900 000-00-00"));
                 r.insert("totals", QStringLiteral("Тепловая мощность радиаторов: 2 388 Вт\n"
                                                   "Вес нетто радиаторов: 170.0 кг\n"
                                                   "Количество секций: 20"));
                 return r;
             }(),
             "Дом у реки",
             "Ирина Волкова",
             {{"1", "OR-650-10",
               "Чугунный радиатор KALVOR Orlanda 650/500-10 1/2\", 10 секций, вес 85.0 кг", "718.7",
               "2", "1437.4"}},
             {}},
            [] {
                // No tab: LibreOffice reads a tab element in a cell as nothing, in its own
                // files too.
                const QStringList values{R"(<a> & "b" ]]> 'c')",
                                         "&amp;",
                                         "a  b",
                                         "  a  ",
                                         "a\nb",
                                         "a\r\nb\rc",
                                         QStringLiteral("Ёлка, ёж «№ 5»"),
                                         "a\x01"
                                         "b\x0b"
                                         "c\x1f"
                                         "d",
                                         ""};
                // Most values must come back unchanged, so only two entries are replaced: at index
                // 5 every kind of line end becomes one line feed, and at index 7 the control bytes
                // are gone.
                QStringList shown = values;
                shown[5] = "a\nb\nc";
                shown[7] = "abcd";
                Case c{"values the XML must escape", {}, "Разметка", "Ирина Волкова", {}, {}};
                QVariantList spec;
                for (int i = 0; i < values.size(); ++i) {
                    // Each value stands in both article and caption. The last one is empty, which
                    // gives a row whose text cells are both blank.
                    spec << row(i + 1, values.at(i), values.at(i), "1.0", 1, "1.0");
                    c.rows << QStringList{
                        QString::number(i + 1), shown.at(i), shown.at(i), "1", "1", "1"};
                }
                // The total is passed on as text and not summed from the rows: nine rows of 1.0 go
                // with "10.0" here, and the sheet must show just that.
                c.record = project("Разметка", spec, "10.0");
                return c;
            }(),
        };

        QStringList outputs;
        // Taken by reference, as the path of the exported file is stored back into the case.
        for (Case &c : m_cases) {
            const auto outcome = ExportDispatcher::exportRecord(2, c.record);
            QVERIFY2(outcome.filled, qPrintable(c.name));
            c.outputPath = outcome.outputPath;
            outputs << c.outputPath;
        }
        // The opener is started detached: wait until each call has been recorded.
        QTRY_VERIFY_WITH_TIMEOUT(m_env->openedFiles().size() >= outputs.size(), 10000);
        // A snapshot for spreadsheetReadsBack. Exports made by later tests do not change it.
        m_opened = m_env->openedFiles();

        // A data row with every kind of cell, filled by the library's writer.
        OdsArchive archive;
        // Only content.xml comes from the fixture; the rest of the package is the real template's,
        // so LibreOffice gets a complete document.
        OdsContent dataRow;
        QVERIFY(archive.load(sourceTemplate()) && dataRow.parse(dataRowFixture));
        m_dataRowSheet = m_env->path() + QStringLiteral("/datarow.ods");
        QVERIFY(archive.save(m_dataRowSheet,
                             dataRow.filled(dataRowHeader, dataRowRecords, QLatin1Char(','))));
        // Added only after the wait above. This sheet does not pass through the exporter, so
        // counting it among the files to be opened would let the wait run out.
        outputs << m_dataRowSheet;

        // One LibreOffice run converts every exported sheet.
        m_csvDir = m_env->path() + QStringLiteral("/csv");
        QProcess office;
        QProcessEnvironment environment = m_env->processEnvironment();
        // A fixed locale keeps the converted text independent of the settings of the machine that
        // runs the tests.
        environment.insert("LC_ALL", "C.UTF-8");
        office.setProcessEnvironment(environment);
        // The profile of its own keeps this run apart from a LibreOffice the user may have open,
        // which could otherwise take over the request. The filter options have to agree with
        // parseCsv: comma between cells, double quote around text, UTF-8, and every text cell
        // quoted, as the quotes are the only sign that tells text from a number.
        office.start("soffice",
                     QStringList{"-env:UserInstallation=file://" + m_env->path() + "/lo-profile",
                                 "--headless", "--norestore", "--convert-to",
                                 "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true", "--outdir",
                                 m_csvDir} +
                         outputs);
        QVERIFY(office.waitForFinished(180000));
        // The exit code covers the run as a whole. A single sheet that was not converted shows up
        // later, when csvOf returns no lines and the line count differs.
        QCOMPARE(office.exitCode(), 0);
    }

    void spreadsheetReadsBack_data()
    {
        QTest::addColumn<int>("index");
        // The row carries an index, so Case need not be known to Qt's meta-type system. The list
        // is already filled, as initTestCase runs before the data slots.
        for (int i = 0; i < m_cases.size(); ++i)
            QTest::newRow(qPrintable(m_cases.at(i).name)) << i;
    }

    void spreadsheetReadsBack()
    {
        QFETCH(int, index);
        const Case &c = m_cases.at(index);
        // The exporter must have handed this very file to the opener, not just written it.
        QVERIFY(m_opened.contains(c.outputPath));

        const QList<Line> lines = csvOf(c.outputPath);
        QCOMPARE(lines.size(), 13 + c.rows.size());
        // Lines count from 1 as in the sheet, columns from 0. A column past the end of a line
        // gives an empty, unquoted Field; a line past the end is not caught here.
        auto cell = [&](int line, int column) {
            return column < lines.at(line - 1).size() ? lines.at(line - 1).at(column) : Field();
        };

        // The banner names the seller, else the maker's brand.
        QCOMPARE(cell(1, 0).text, c.record.value("bannerText", "KALVOR").toString());
        // Header blocks on sheet line 7, the column heads on line 10; the supplier is the
        // maker unless the record names a seller.
        QCOMPARE(cell(7, 0).text,
                 c.record.value("supplier", SellerDetails::makerSupplierText()).toString());
        // The comparison above takes its expected text from the same function the program may use,
        // so a wrong or empty text there would pass. This ties the default to a fixed beginning.
        QVERIFY(c.record.contains("supplier") ||
                cell(7, 0).text.startsWith(QStringLiteral("ООО «Дорнвик-Тепло»")));
        QCOMPARE(cell(7, 4).text, c.buyer + QStringLiteral("\nтелефон: +7 921 000-11-22\n"
                                                           "электр. почта: volkova@example.org"));
        QCOMPARE(cell(7, 8).text, c.title + QStringLiteral("\n№ 12 от 21.12.2026"));
        QCOMPARE(cell(10, 6).text, QStringLiteral("Цена, руб."));
        QCOMPARE(cell(10, 10).text, QStringLiteral("Сумма, руб."));

        // One line per row, in order, numbers as number cells.
        for (int j = 0; j < c.rows.size(); ++j) {
            const QStringList &expected = c.rows.at(j);
            const int line = 11 + j;
            QCOMPARE(cell(line, 0).text, expected.at(0));
            // The row number is a text cell although it looks like a number.
            QVERIFY(cell(line, 0).quoted);
            QCOMPARE(cell(line, 1).text, expected.at(1));
            QCOMPARE(cell(line, 2).text, expected.at(2));
            // An empty cell comes out of the conversion without quotes, so quotes are expected
            // only where there is text.
            QCOMPARE(cell(line, 1).quoted, !expected.at(1).isEmpty());
            QCOMPARE(cell(line, 2).quoted, !expected.at(2).isEmpty());
            // Price, amount and sum stand in columns 6, 9 and 10. The first pair has to name its
            // type, as the list's element type cannot be deduced from the bare braces of the other
            // two.
            for (const auto &[column, value] : {std::pair<int, QString>{6, expected.at(3)},
                                                {9, expected.at(4)},
                                                {10, expected.at(5)}}) {
                QVERIFY2(!cell(line, column).quoted, qPrintable(cell(line, column).text));
                QCOMPARE(cell(line, column).text.toDouble(), value.toDouble());
            }
        }

        // The total follows the rows; the note follows the total.
        const int total = 11 + c.rows.size();
        QCOMPARE(cell(total, 0).text, QStringLiteral("Итого"));
        // The total stays text exactly as the record gives it, with the blank in "246 913.0",
        // unlike the sums in the rows above.
        QCOMPARE(cell(total, 10).text, c.record.value("total").toString());
        // Without "totals" the line is still there with an empty first cell, so the note keeps its
        // distance from the total.
        QCOMPARE(cell(total + 1, 0).text, c.record.value("totals").toString());
        QVERIFY(cell(total + 2, 0).text.startsWith(QStringLiteral("Примечание:")));
    }

    // The OpenDocument package format wants the entry named mimetype first and uncompressed, so
    // that the file type can be read at a fixed place without unpacking.
    void packageKeepsTheMimetypeFirstAndStored()
    {
        int error = 0;
        zip_t *archive =
            zip_open(QFile::encodeName(m_cases.first().outputPath).constData(), ZIP_RDONLY, &error);
        QVERIFY(archive);
        zip_stat_t stat;
        QCOMPARE(zip_stat_index(archive, 0, 0, &stat), 0);
        QCOMPARE(QByteArray(stat.name), QByteArray("mimetype"));
        QCOMPARE(int(stat.comp_method), int(ZIP_CM_STORE));
        // Closes the archive without writing anything back to the exported file, which other tests
        // use as well.
        zip_discard(archive);
    }

    void openerThatCannotStart()
    {
        // The path is put back right after the export and before the checks, because a failing
        // check leaves the function and the remaining tests would run with the useless path.
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(m_env->path() + "/nothing-here"));
        // Set up before the export, since the message box is answered while exportRecord() is
        // still running. Its title and text are read from the same object afterwards.
        QScopedPointer<ModalAnswerer> box(ModalAnswerer::pressButton(QMessageBox::Ok));
        const auto outcome = ExportDispatcher::exportRecord(2, m_cases.first().record);
        qputenv("PATH", path);
        QVERIFY(!outcome.filled);
        QCOMPARE(box->title(), QStringLiteral("Ошибка выгрузки отчета"));
        QCOMPARE(box->text(), QStringLiteral("Ошибка выгрузки! Возможно не установлена "
                                             "соответствующая офисная программа."));
    }

    void unreadableTemplate()
    {
        QLibrary library(qEnvironmentVariable("KALVOR_PROGRAM_DIR") + "/office_export");
        QVERIFY(library.load());
        using ToCalc = int (*)(char *, char *, char *);
        // The function is looked up by name at run time, so the compiler cannot compare the
        // signature above with the library's; the two have to be kept alike by hand. A name that
        // is not exported gives null, which the next check catches.
        auto toCalc = reinterpret_cast<ToCalc>(library.resolve("toCalc"));
        QVERIFY(toCalc);
        const QString garbage = m_env->path() + QStringLiteral("/garbage.ods");
        QFile file(garbage);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a package");
        file.close();
        // The payload is the separator between header and rows and nothing else, so a failure can
        // only come from the template.
        QByteArray name("n"), data("\x05");
        // A file that is no package and a path with no file must give the same result code.
        for (const QString &path : {garbage, m_env->path() + "/missing.ods"}) {
            QByteArray bytes = QFile::encodeName(path);
            QCOMPARE(toCalc(bytes.data(), name.data(), data.data()),
                     int(CalcResult::TemplateUnreadable));
        }
        // A refused template must be left on disk as it was, not truncated or replaced.
        QFile unchanged(garbage);
        QVERIFY(unchanged.open(QIODevice::ReadOnly));
        QCOMPARE(unchanged.readAll(), QByteArray("not a package"));
    }

    void failedWriteKeepsNothing()
    {
        OdsArchive archive;
        // Either source will do: the test needs a loaded package only so that the write is the
        // step that fails.
        QVERIFY(archive.load(":/templates/ru/template.ods") || archive.load(sourceTemplate()));
        // Nobody, not even root, can create a file below a regular file.
        const QString target = m_cases.first().outputPath + QStringLiteral("/x.ods");
        QVERIFY(!archive.save(target, archive.content()));
        QVERIFY(!QFile::exists(target));
    }

    void headerTokensInAscendingOrder()
    {
        // Tokens are replaced from $0 upwards over the same text. "Order $5" first takes the place
        // of $0, and the $5 it brought in then becomes "mail".
        const QStringList header{"Order $5", "1", "2", "Name", "Phone", "mail", "99", "руб."};
        OdsContent content;
        QVERIFY(
            fillAndRead(templateContent(), header, {{"a", "b", "c", "d", "e", "'1"}}, &content));
        // A title bringing in "$5" gets the e-mail, as the later token is replaced after it.
        QCOMPARE(content.cellText(6, 8), QStringLiteral("Order mail\n№ 1 от 2"));
        QCOMPARE(content.cellText(10, 0), QStringLiteral("1"));
        QCOMPARE(content.cellText(11, 10), QStringLiteral("99"));
    }

    // The record crosses to the library in Windows-1251: the bytes and the values read back
    // must be the codec's own.
    void recordCrossesAsTheCodecWritesIt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("latin") << QStringLiteral("OR-650-10 <a & b> 1/2");
        QTest::newRow("cyrillic and its signs")
            << QStringLiteral("Ёлка ёж № 5 «Орландо» – — € ° ± µ · … ‰ ™ Ґґ Її");
        QTest::newRow("replaced and dropped")
            << QStringLiteral("1/2\u2033 3\u2032 \u00D8 a\x02b\x03c\x05d");
        QTest::newRow("outside the code page") << QStringLiteral("дом \U0001F3E0 \u4E2D \u2200");
        QTest::newRow("lone surrogate") << QString(QChar(0xD83C)) + QStringLiteral("x");
        // Starts at 6 to keep clear of the payload's separators. These are code points and not
        // code page bytes, so many have no place in Windows-1251, and 0xD8 meets the replacement
        // by the letter O.
        QString everyByte;
        for (int b = 6; b < 256; ++b)
            everyByte += QChar(b);
        QTest::newRow("latin-1 range") << everyByte;
    }

    void recordCrossesAsTheCodecWritesIt()
    {
        QFETCH(QString, text);
        QTextCodec *codec = QTextCodec::codecForName("Windows-1251");
        QVERIFY(codec);
        // The text as it should look before encoding: a few characters replaced by similar ones,
        // and zero and the separators dropped. It goes by UTF-16 units, so both halves of a
        // surrogate pair are copied in order and the codec still sees the pair.
        QString carried;
        for (const QChar c : text) {
            const ushort u = c.unicode();
            if (u == 0x2033)
                carried += '"';
            else if (u == 0x2032)
                carried += '\'';
            else if (u == 0xD8)
                carried += 'O';
            else if (u != 0 && u != 2 && u != 3 && u != 5)
                carried += c;
        }
        ExportPayload payload;
        payload.data = QStringList{text, "x"};
        payload.rows = {{text, "y"}};
        const QByteArray bytes = OfficeExport::calcData(payload);
        // Shows the layout of the payload: header values with byte 2 between them, byte 5 after
        // the header, then byte 3 after each cell and byte 2 after each row. The last header value
        // has no byte 2 of its own.
        QCOMPARE(bytes, codec->fromUnicode(carried + "\x02x\x05" + carried + "\x03y\x03\x02"));

        // The expected values make the same round trip, because a character outside the code page
        // comes back as the codec's substitute and not as itself.
        const QString back = codec->toUnicode(codec->fromUnicode(carried));
        const CalcPayload decoded = CalcPayload::decode(bytes);
        QCOMPARE(decoded.header, (QStringList{back, "x"}));
        QCOMPARE(decoded.rows, (QList<QStringList>{{back, "y"}}));
    }

    void everyByteDecodesAsTheCodecReadsIt()
    {
        QByteArray bytes;
        // Without a separator all the bytes form one header value and no rows.
        for (int b = 6; b < 256; ++b)
            bytes += char(b);
        const CalcPayload decoded = CalcPayload::decode(bytes);
        QCOMPARE(decoded.header,
                 QStringList{QTextCodec::codecForName("Windows-1251")->toUnicode(bytes)});
        QVERIFY(decoded.rows.isEmpty());
    }

    // The content must read back whole and deflated, its checksum right, small or large.
    void contentReadsBack_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("one piece") << 1000;
        // The odd 17 bytes leave a last piece that is not a round size.
        QTest::newRow("several pieces") << 3 * 1024 * 1024 + 17;
    }

    void contentReadsBack()
    {
        QFETCH(int, size);
        OdsArchive archive;
        QVERIFY(archive.load(sourceTemplate()));
        // Text that repeats, as rows do, with enough noise that no piece compresses to nothing.
        QByteArray content;
        // A fixed start gives the same bytes in every run. The unsigned product wraps at 32 bits
        // by definition, and the shift drops the low bits, which repeat soonest in a generator of
        // this kind. For size 0 the loop does not run.
        quint32 noise = 12345;
        while (content.size() < size) {
            noise = noise * 1103515245u + 12345u;
            content += "<table:table-row><table:table-cell office:value=\"" +
                       QByteArray::number(noise >> 8) + "\"/></table:table-row>";
        }
        // Cuts to the exact size, perhaps within a tag. That does no harm, as the bytes are only
        // stored and compared, not parsed.
        content.truncate(size);
        const QString target = m_env->path() + QStringLiteral("/content.ods");
        QVERIFY(archive.save(target, content));

        int error = 0;
        zip_t *written = zip_open(QFile::encodeName(target).constData(), ZIP_RDONLY, &error);
        QVERIFY(written);
        zip_stat_t stat;
        QCOMPARE(zip_stat(written, "content.xml", 0, &stat), 0);
        QCOMPARE(int(stat.comp_method), int(ZIP_CM_DEFLATE));
        QCOMPARE(qint64(stat.size), qint64(size));
        // One byte more than expected: the read then runs to the end of the entry, where libzip
        // compares the checksum, and an entry that is too long would be noticed by the count.
        QByteArray read(size + 1, '\0');
        zip_file_t *file = zip_fopen(written, "content.xml", 0);
        QVERIFY(file);
        // Reading to the end checks the checksum.
        QCOMPARE(zip_fread(file, read.data(), read.size()), zip_int64_t(size));
        zip_fclose(file);
        zip_discard(written);
        read.truncate(size);
        QVERIFY(read == content);
    }

    // Every row of a large project in its place, none twice.
    void manyRowsKeepTheirOrder()
    {
        // One more than 2048, so the last row stands alone past a round count; the rows looked at
        // below sit on both sides of such borders.
        const int count = 2049;
        QList<QStringList> rows;
        for (int i = 0; i < count; ++i)
            rows.append({QStringLiteral("A-%1").arg(i), "caption", "1", "2", "2",
                         "'" + QString::number(i + 1)});
        OdsContent content;
        QByteArray filled;
        QVERIFY(fillAndRead(templateContent(), {}, rows, &content, &filled));
        // Counts over the whole document, so a lost or doubled row is found even where the samples
        // below do not look.
        QCOMPARE(QString::fromUtf8(filled).count(QStringLiteral(">A-")), count);
        for (int i : {0, 1, 255, 256, 511, 512, 1024, count - 1}) {
            QCOMPARE(content.cellText(10 + i, 0), QString::number(i + 1));
            QCOMPARE(content.cellText(10 + i, 1), QStringLiteral("A-%1").arg(i));
        }
        QCOMPARE(content.cellText(10 + count, 0), QStringLiteral("Итого"));
    }

    // Only a value that reads wholly as a number with the separator becomes a number cell.
    void numberCells_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("written"); // the number cell's value; empty for a text cell
        QTest::newRow("whole") << "12"
                               << "12";
        QTest::newRow("negative decimal") << "-3,5"
                                          << "-3.5";
        // The line feed is expected back in the attribute. A raw one would be read as a blank, so
        // it has to be written as a character reference.
        QTest::newRow("final line feed") << "12\n"
                                         << "12\n";
        QTest::newRow("two line feeds") << "12\n\n"
                                        << "";
        QTest::newRow("no decimals") << "1,"
                                     << "";
        QTest::newRow("no whole part") << ",5"
                                       << "";
        QTest::newRow("sign only") << "-"
                                   << "";
        QTest::newRow("two separators") << "1,2,3"
                                        << "";
        QTest::newRow("other separator") << "1.5"
                                         << "";
        QTest::newRow("plus sign") << "+1"
                                   << "";
        QTest::newRow("leading blank") << " 1"
                                       << "";
        // Arabic-Indic digits are digits in Unicode, but the number cell takes only 0 to 9.
        QTest::newRow("other digits") << QStringLiteral("\u0661\u0662") << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void numberCells()
    {
        QFETCH(QString, price);
        QFETCH(QString, written);
        OdsContent content;
        QVERIFY(content.parse(templateContent()));
        // The office:value of every number cell, as the spreadsheet program reads it.
        // A conforming reader, which turns white space in attribute values into blanks.
        auto numberValues = [&](const QString &value) {
            // The same parsed template is filled anew on each call. Amount and sum are the text
            // "x", so the price is the only value in the row that can add a number cell.
            QXmlStreamReader reader(
                content.filled({}, {{"a", "b", value, "x", "x", "'1"}}, QLatin1Char(',')));
            QStringList values;
            while (!reader.atEnd()) {
                if (reader.readNext() == QXmlStreamReader::StartElement &&
                    reader.attributes().value("office:value-type") == QLatin1String("float"))
                    values << reader.attributes().value("office:value").toString();
            }
            return values;
        };
        // Number cells the template has of its own would count too. Filling with a price that is
        // no number gives the count to compare with: a numeric price must add exactly one, any
        // other none.
        const QStringList plain = numberValues(QStringLiteral("x"));
        const QStringList values = numberValues(price);
        QCOMPARE(values.size(), written.isEmpty() ? plain.size() : plain.size() + 1);
        if (!written.isEmpty())
            QVERIFY2(values.contains(written), qPrintable(values.join('|')));
    }

    // A value reaches the cell as it was given: escaped, blanks and tabs kept, line feeds as
    // paragraphs; only what XML 1.0 cannot carry is dropped.
    void rowValuesReadBack_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        // Holds each character XML reserves, and the sequence ]]>, which may not stand unescaped
        // in text.
        const QString markup = QStringLiteral(R"(<a> & "b" ]]> 'c')");
        QTest::newRow("markup") << markup << markup;
        QTest::newRow("an entity's text") << "&amp;"
                                          << "&amp;";
        QTest::newRow("tab") << "a\tb"
                             << "a\tb";
        QTest::newRow("double blank") << "a  b"
                                      << "a  b";
        // OpenDocument readers collapse runs of plain blanks and drop those at the edges of a
        // paragraph, so these come back only if the writer marks them as kept.
        QTest::newRow("blanks around") << "  a  "
                                       << "  a  ";
        QTest::newRow("blanks after a tab") << "\t  a"
                                            << "\t  a";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("line feed") << "a\nb"
                                   << "a\nb";
        QTest::newRow("carriage returns") << "a\r\nb\rc"
                                          << "a\nb\nc";
        QTest::newRow("cyrillic") << QStringLiteral("Ёлка, ёж «№ 5»")
                                  << QStringLiteral("Ёлка, ёж «№ 5»");
        QTest::newRow("forbidden characters") << QStringLiteral("a\x01"
                                                                "b\x0b"
                                                                "c\x1f"
                                                                "d\uFFFE")
                                              << "abcd";
        QTest::newRow("only a forbidden character") << "\x01"
                                                    << "";
        // The valid pair stays, while the half pair after it cannot be written in XML and is
        // dropped without taking the x with it.
        QTest::newRow("surrogates")
            << QStringLiteral("\U0001F3E0") + QChar(0xD800) + "x" << QStringLiteral("\U0001F3E0x");
    }

    void rowValuesReadBack()
    {
        QFETCH(QString, value);
        QFETCH(QString, shown);
        OdsContent back;
        QByteArray filled;
        // In the article, and in the price column, where a value that is no number stays text.
        QVERIFY(fillAndRead(templateContent(), {}, {{value, "c", value, "1", "1", "'1"}}, &back,
                            &filled));
        // Checked by an independent reader as well, since reading back through OdsContent alone
        // could hide a fault that its parser tolerates.
        QVERIFY(wellFormed(filled));
        QCOMPARE(back.cellText(10, 1), shown);
        QCOMPARE(back.cellText(10, 6), shown);
        // The total right below the single row shows that a line feed in a value made a paragraph
        // and not another row.
        QCOMPARE(back.cellText(11, 0), QStringLiteral("Итого"));
    }

    // Every kind of cell a data row may hold, filled as the spreadsheet program's own filler
    // fills it.
    void dataRowCells_data()
    {
        // An index into dataRowRecords; the cells are spelled as describe() writes them.
        QTest::addColumn<int>("record");
        QTest::addColumn<QStringList>("cells");
        // A filled cell takes its type from the value and loses what no longer fits: r0 had float
        // 7 and becomes a string, r3 gives up its formula. Note, heading style and repeat count
        // stay. The r9 is beyond the six values and the last r0 beyond the eleven empty cells, so
        // both stay as tokens.
        QTest::newRow("all values") << 0
                                    << QStringList{"string note H1 'OR-1'",
                                                   "string x2 'Радиатор\n2 секции'",
                                                   "covered",
                                                   "float =12.5 P1 '12,5'",
                                                   "string '=1+1'",
                                                   "string 'шт. <1>'",
                                                   "'r9'",
                                                   "float =3 '3'",
                                                   "string '7'",
                                                   "x11 ''",
                                                   "'r0'"};
        // With one value only r0 is replaced. A token without a value keeps its cell untouched,
        // formula and number included.
        QTest::newRow("one value: the other tokens stay") << 1
                                                          << QStringList{"string note H1 'x'",
                                                                         "string x2 'r1'",
                                                                         "covered",
                                                                         "P1 'r2'",
                                                                         "float =2 formula 'r3'",
                                                                         "string 'шт. <1>'",
                                                                         "'r9'",
                                                                         "'r4'",
                                                                         "'r5'",
                                                                         "x11 ''",
                                                                         "'r0'"};
        // An empty value differs from an absent one: the token goes, and with it the cell's type,
        // number, formula and paragraph style, while note and repeat count stay.
        QTest::newRow("empty values")
            << 2 << QStringList{"note ''", "x2 ''", "covered", "''",     "''",  "string 'шт. <1>'",
                                "'r9'",    "''",    "''",      "x11 ''", "'r0'"};
    }

    void dataRowCells()
    {
        QFETCH(int, record);
        QFETCH(QStringList, cells);
        QByteArray filled;
        OdsContent back;
        QVERIFY(fillAndRead(dataRowFixture, dataRowHeader, dataRowRecords, &back, &filled));
        QVERIFY(wellFormed(filled));
        QDomDocument doc;
        QVERIFY(doc.setContent(filled));
        const QDomNodeList rows = doc.elementsByTagName(QStringLiteral("table:table-row"));
        // The header, one row left of the run above the data, three records, one row left below,
        // and the total: 1 + 1 + 3 + 1 + 1.
        QCOMPARE(rows.size(), 7);
        QCOMPARE(describeRow(rows.at(2 + record).toElement()), cells);

        // The rest of the run keeps the template's row; header and total are filled, the total
        // where the rows pushed it.
        QCOMPARE(describeRow(rows.at(1).toElement()), describeRow(rows.at(5).toElement()));
        QCOMPARE(describe(rows.at(1).firstChildElement()), QStringLiteral("float =7 note H1 'r0'"));
        QCOMPARE(back.cellText(0, 0), QStringLiteral("T<1> & N\"2\""));
        // In the template the total is row 4 counted from 0. Three records in place of one row
        // push it down by two.
        QCOMPARE(back.cellText(6, 0), QStringLiteral("99,5"));
    }

    // The spreadsheet program reads the filled data row as the writer meant it: numbers as
    // numbers, text as text, what the values leave alone as the template had it.
    void dataRowReadsBackInCalc()
    {
        const QList<Line> lines = csvOf(m_dataRowSheet);
        QCOMPARE(lines.size(), 7);
        const struct
        {
            // Lines count from 1 and columns from 0, as in spreadsheetReadsBack. Here repeated
            // cells are spread out, so the doubled cell appears in columns 1 and 2 and the r0
            // behind the empty cells in column 22.
            int line, column;
            QString text;
            bool quoted;
        } expected[] = {
            {1, 0, "T<1> & N\"2\"", true},
            {3, 0, "OR-1", true},
            {3, 1, "Радиатор\n2 секции", true},
            {3, 2, "Радиатор\n2 секции", true},
            {3, 5, "12.5", false},
            {3, 6, "=1+1", true},
            {3, 7, "шт. <1>", true},
            {3, 8, "r9", true},
            {3, 9, "3", false},
            {3, 10, "7", true},
            {3, 22, "r0", true},
            {4, 0, "x", true},
            {4, 1, "r1", true},
            {4, 5, "r2", true},
            {4, 9, "r4", true},
            {5, 0, "", false},
            {5, 5, "", false},
            {5, 9, "", false},
            {7, 0, "99,5", true},
        };
        for (const auto &e : expected) {
            const Line &line = lines.at(e.line - 1);
            // A line may end before the column asked for; the default Field then matches the
            // entries that expect an empty, unquoted cell.
            const Field field = e.column < line.size() ? line.at(e.column) : Field();
            QVERIFY2(field.text == e.text && field.quoted == e.quoted,
                     qPrintable(QStringLiteral("line %1 column %2: %3")
                                    .arg(e.line)
                                    .arg(e.column)
                                    .arg(field.text)));
        }
    }

    // A template in another encoding is written as UTF-8 and says so.
    void otherEncodingBecomesUtf8()
    {
        // The byte 0xE9 is é in ISO-8859-1 and would be invalid on its own in UTF-8, so the
        // declared encoding has to be honoured when reading. It is added as a number to keep this
        // source file's own encoding out of it. The namespace URIs are single letters, so parsing
        // cannot depend on the official ones.
        const QByteArray latin1 = QByteArray(R"(<?xml version="1.0" encoding="ISO-8859-1"?>
<office:document-content xmlns:office="o" xmlns:table="t" xmlns:text="x"><office:body>
<office:spreadsheet><table:table table:name="S">
<table:table-row><table:table-cell><text:p>caf)") +
                                  char(0xE9) + R"(</text:p></table:table-cell></table:table-row>
<table:table-row><table:table-cell><text:p>r0</text:p></table:table-cell></table:table-row>
</table:table><table:named-expressions>
<table:named-range table:name="datarow" table:cell-range-address="$S.$A$2"/>
</table:named-expressions></office:spreadsheet></office:body></office:document-content>)";
        OdsContent back;
        QByteArray filled;
        QVERIFY(fillAndRead(latin1, {}, {{QStringLiteral("Дом")}}, &back, &filled));
        QVERIFY(filled.startsWith(R"(<?xml version="1.0" encoding="UTF-8"?>)"));
        QCOMPARE(back.cellText(0, 0), QStringLiteral("caf\u00E9"));
        // These letters do not exist in ISO-8859-1, so keeping the template's encoding could not
        // have carried them.
        QCOMPARE(back.cellText(1, 0), QStringLiteral("Дом"));
    }

    // The rows are written where a marker stands in the document; a template that brings the
    // marker itself is refused rather than written wrongly.
    void templateHoldingTheMarkerIsRefused()
    {
        QByteArray xml = templateContent();
        xml.replace("<office:body>", "<office:body><?kalvor-slot ?>");
        OdsContent content;
        // The template still parses; the refusal comes from filled(), as an empty result.
        QVERIFY(content.parse(xml));
        QVERIFY(content.filled({}, {{"a"}}, QLatin1Char(',')).isEmpty());
        // Without rows there is nothing to put at the marker, so the same template is filled as
        // usual.
        QVERIFY(!content.filled({}, {}, QLatin1Char(',')).isEmpty());
    }

private:
    // The first sheet of an exported file as LibreOffice converted it; empty when it did not.
    QList<Line> csvOf(const QString &sheet) const
    {
        // LibreOffice names the CSV after the sheet's file name without its last suffix, so all
        // converted sheets need different base names to keep their results apart.
        QFile csv(m_csvDir + QLatin1Char('/') + QFileInfo(sheet).completeBaseName() +
                  QStringLiteral(".csv"));
        // A file that cannot be opened gives no lines, so callers compare the line count before
        // they index.
        return csv.open(QIODevice::ReadOnly) ? parseCsv(QString::fromUtf8(csv.readAll()))
                                             : QList<Line>();
    }

    // Created in initTestCase and owned by the test object. The exported sheets, the CSV files and
    // the LibreOffice profile are reached through its path, so it has to outlive every test.
    QScopedPointer<TestEnvironment> m_env;
    // Filled once in initTestCase; the tests only read it.
    QList<Case> m_cases;
    QStringList m_opened;
    QString m_csvDir;
    QString m_dataRowSheet;
};

// The error message box needs a QApplication, which this macro creates when Qt Widgets is in use.
// The moc output is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_MAIN(TestOfficeExport)
#include "tst_officeexport.moc"
