// The spreadsheet filler driving the in-memory Excel loaded from the template's source.
#include "excelserver.h"
#include "modalanswerer.h"
#include "modelobject.h"
#include "reports/exportpayload.h"
#include "reports/officeexport.h"
#include "reports/sellerdetails.h"
#include "templatefill.h"

#include <QtTest>
#include <functional>
#include <memory>

using Prepare = std::function<void(WorkbookData &)>;
// QFETCH needs the function type known to Qt's meta-type system, since rowScan_data() stores its
// edits as test data.
Q_DECLARE_METATYPE(Prepare)

class TestExcelExport : public QObject
{
    Q_OBJECT
private:
    TemplateFill m_fill{0, QStringLiteral("template.xls"), QStringLiteral("template_xls.fods")};

private slots:
    // The list of unknown members outlives a test function. Without clearing it, a member asked
    // for in a test that makes no such check would fail a later one.
    void init() { ModelObject::clearUnknownMembers(); }

    void oneRowFillsTheTemplateRow()
    {
        ExcelServer excel;
        excel.setSource(m_fill.source());
        // Should an error box appear, it is answered instead of hanging the test, and the check of
        // answered() below then fails.
        std::unique_ptr<ModalAnswerer> noBox(ModalAnswerer::pressButton(QMessageBox::Ok));
        QString error;
        QVERIFY(m_fill.run(m_fill.payload(1), &error));
        QVERIFY(!noBox->answered());
        QCOMPARE(error, QString());
        TemplateFill::checkNothingLeftBehind();

        // The template's own row takes the first project row, so n rows need n - 1 copies, here
        // none.
        QCOMPARE(excel.copies, 0);
        QCOMPARE(excel.insertedAt, QVector<int>());
        // Lists count from 0, but cells go by row and column from 1: (13, 11) is K13.
        const auto &sheet = excel.books.at(0).sheets.at(0);
        // Header blocks, the column heads, and the values by their token.
        QCOMPARE(sheet.text(7, 5),
                 QString("Иванов И. И.\nтелефон: +7 900 000\nэлектр. почта: iv@example "));
        QCOMPARE(sheet.text(7, 9), QString("Особняк\n№ 17 от 05.03.2026"));
        QCOMPARE(sheet.text(10, 7), QString("Цена, руб."));
        QCOMPARE(sheet.text(10, 11), QString("Сумма, руб."));
        // Columns 4 to 6 are skipped because they are merged into 3. The number is handed over as
        // '1 and reads back as 1, the apostrophe being Excel's mark for text. Column 12 repeats
        // the caption.
        const QStringList row{sheet.text(11, 1), sheet.text(11, 2),  sheet.text(11, 3),
                              sheet.text(11, 7), sheet.text(11, 10), sheet.text(11, 11),
                              sheet.text(11, 12)};
        QCOMPARE(row,
                 QStringList({"1", "ART-0", "Радиатор 0", "1234,5", "2", "1000,0", "Радиатор 0"}));
        // The sum takes in the hidden row 12 below the data, so rows inserted there stay inside
        // its range.
        QCOMPARE(sheet.formula(13, 11), QString("=SUM(K11:K12)"));
        // the supplier above, the project's totals under the total
        QCOMPARE(sheet.text(7, 1), SellerDetails::makerSupplierText());
        QCOMPARE(sheet.text(14, 1), QString("Количество секций: 20"));
        QVERIFY(sheet.autoFitRows.contains(11));
        QCOMPARE(sheet.hiddenColumns, QSet<int>{12});
        QVERIFY(sheet.hiddenRows.contains(9) && sheet.hiddenRows.contains(12));
        QVERIFY(excel.visible);
        QVERIFY(!excel.clipboard.active);
    }

    // Two insertions below the template row give three contiguous rows inside the total.
    void threeRowsAreContiguousAndSummed()
    {
        ExcelServer excel;
        excel.setSource(m_fill.source());
        QString error;
        QVERIFY(m_fill.run(m_fill.payload(3), &error));
        TemplateFill::checkNothingLeftBehind();

        QCOMPARE(excel.copies, 2);
        // The first new line goes in at 12 and the second at 13, which pushes the hidden row from
        // 12 to 14 and the total from 13 to 15.
        QCOMPARE(excel.insertedAt, QVector<int>({12, 13}));
        const auto &sheet = excel.books.at(0).sheets.at(0);
        for (int j = 0; j < 3; ++j) {
            QCOMPARE(sheet.text(11 + j, 1), QString::number(j + 1));
            QCOMPARE(sheet.text(11 + j, 2), QString("ART-%1").arg(j));
            QCOMPARE(sheet.text(11 + j, 11), QString("%1,0").arg(1000 * (j + 1)));
            QCOMPARE(sheet.text(11 + j, 12), QString("Радиатор %1").arg(j));
            QVERIFY(sheet.autoFitRows.contains(11 + j));
            // QRect takes x as the column and y as the row: the caption's cell spans columns 3 to
            // 6 in every line, copied ones included.
            QVERIFY(sheet.mergeAt(11 + j, 4) == QRect(QPoint(3, 11 + j), QPoint(6, 11 + j)));
        }
        QCOMPARE(sheet.text(14, 2), QString());
        QVERIFY(sheet.hiddenRows.contains(14));
        QCOMPARE(sheet.text(15, 1), QString("Итого"));
        QCOMPARE(sheet.formula(15, 11), QString("=SUM(K11:K14)"));
        QCOMPARE(sheet.hiddenColumns, QSet<int>{12});
        QVERIFY(!excel.clipboard.active);
    }

    // Tokens are replaced in ascending order over the whole cell text, so a value may bring
    // in a later token; a cell whose token has no value (an older payload of eight values
    // leaves $8) is still written back, unchanged.
    void headerTokensInOrderAndEveryCellWritten()
    {
        ExcelServer excel;
        excel.setSource(m_fill.source());
        QString error;
        // The title is value 0 and the mail address value 5, so $5 gets into the cell before its
        // own pass comes.
        ExportPayload p = m_fill.payload(1, "Заказ $5");
        p.data = p.data.mid(0, 8);
        QVERIFY(m_fill.run(p, &error));
        const auto &book = excel.books.at(0);
        const auto &sheet = book.sheets.at(0);
        QCOMPARE(sheet.text(7, 9), QString("Заказ iv@example\n№ 17 от 05.03.2026"));
        WorkbookData original;
        QVERIFY(WorkbookData::loadFods(m_fill.source(), &original, &error));
        QCOMPARE(sheet.text(7, 1), original.sheets[0].text(7, 1));
        QCOMPARE(sheet.text(7, 1), QString("$8"));
        // The text alone cannot tell a cell written back unchanged from one never touched.
        QVERIFY(excel.writes.contains({7, 1}));
    }

    // The banner line names the seller; without a seller it keeps the maker's brand.
    void bannerNamesTheSeller_data()
    {
        QTest::addColumn<QString>("banner");
        QTest::addColumn<QString>("expected");
        QTest::newRow("maker") << SellerDetails::makerBannerText() << "KALVOR";
        QTest::newRow("seller") << "ИП Кузнецов & <партнёры>"
                                << "ИП Кузнецов & <партнёры>";
        // The banner is value 10, put in after the pass for $1, so the $1 it brings stays as text.
        QTest::newRow("a name holding a token") << "Магазин $1"
                                                << "Магазин $1";
    }

    void bannerNamesTheSeller()
    {
        QFETCH(QString, banner);
        QFETCH(QString, expected);
        ExcelServer excel;
        excel.setSource(m_fill.source());
        QString error;
        ExportPayload p = m_fill.payload(1);
        p.data[ExportPayload::BannerText] = banner;
        QVERIFY(m_fill.run(p, &error));
        const auto &sheet = excel.books.at(0).sheets.at(0);
        QCOMPARE(sheet.text(1, 1), expected);
        QCOMPARE(sheet.text(7, 9), QString("Особняк\n№ 17 от 05.03.2026"));
    }

    // A value that starts like a formula stays text, in a header cell and in a row.
    void valuesNeverBecomeFormulas()
    {
        ExcelServer excel;
        excel.setSource(m_fill.source());
        ExportPayload p = m_fill.payload(1, "=HYPERLINK(\"http://x\")");
        p.rows[0][ExportPayload::Caption] = "=1+1";
        QString error;
        QVERIFY(m_fill.run(p, &error));
        const auto &sheet = excel.books.at(0).sheets.at(0);
        QCOMPARE(sheet.text(7, 9), QString("=HYPERLINK(\"http://x\")\n№ 17 от 05.03.2026"));
        // Both checks count: the cell must show the characters and hold no formula.
        QCOMPARE(sheet.formula(7, 9), QString());
        QCOMPARE(sheet.text(11, 3), QString("=1+1"));
        QCOMPARE(sheet.formula(11, 3), QString());
        QCOMPARE(sheet.formula(13, 11), QString("=SUM(K11:K12)"));
    }

    // A cell holding r and an index takes that row value: r0 the article, r3 the amount. The cases
    // edit the template's data row to find which texts pass for tokens and how many empty cells
    // the scan crosses.
    void rowScan_data()
    {
        QTest::addColumn<Prepare>("prepare");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("expected");
        // Row values run from 0 to 5, so r9 has none and is left.
        QTest::newRow("index beyond the row values")
            << Prepare([](WorkbookData &b) { b.sheets[0].setText(11, 2, "r9"); }) << 2 << "r9";
        QTest::newRow("lone r") << Prepare([](WorkbookData &b) { b.sheets[0].setText(11, 2, "r"); })
                                << 2 << "r";
        QTest::newRow("word starting with r")
            << Prepare([](WorkbookData &b) { b.sheets[0].setText(11, 2, "rate"); }) << 2 << "rate";
        QTest::newRow("ten empty cells before a token") << Prepare([](WorkbookData &b) {
            // Column 11 is the last filled one once 12 is emptied, so columns 12 to 21 are the ten
            // empty cells and 22 is still reached.
            b.sheets[0].cells.remove({11, 12});
            b.sheets[0].setText(11, 22, "r0");
        }) << 22 << "ART-0";
        QTest::newRow("eleven empty cells before a token") << Prepare([](WorkbookData &b) {
            b.sheets[0].cells.remove({11, 12});
            // Now 12 to 22 are empty, eleven cells, and the scan ends before 23.
            b.sheets[0].setText(11, 23, "r0");
        }) << 23 << "r0";
        // Ten empty cells lie before column 22 and ten more before 33; the text between them
        // starts the count again, and r3 becomes the amount 2.
        QTest::newRow("a plain text resets the allowance") << Prepare([](WorkbookData &b) {
            b.sheets[0].cells.remove({11, 12});
            b.sheets[0].setText(11, 22, "rate");
            b.sheets[0].setText(11, 33, "r3");
        }) << 33 << "2";
    }
    void rowScan()
    {
        QFETCH(Prepare, prepare);
        QFETCH(int, column);
        QFETCH(QString, expected);
        ExcelServer excel;
        excel.setSource(m_fill.source(), prepare);
        QString error;
        QVERIFY(m_fill.run(m_fill.payload(1), &error));
        TemplateFill::checkNothingLeftBehind();
        const auto &sheet = excel.books.at(0).sheets.at(0);
        QCOMPARE(sheet.text(11, column), expected);
        // The caption lies beyond column 2, so it shows that an unreplaced text there does not
        // stop the scan.
        QCOMPARE(sheet.text(11, 3), QString("Радиатор 0"));
        // Column L is hidden whether or not it holds anything.
        QCOMPARE(sheet.hiddenColumns, QSet<int>{12});
    }
};

QTEST_MAIN(TestExcelExport)
#include "tst_excelexport.moc"
