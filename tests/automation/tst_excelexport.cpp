// The spreadsheet filler driving the in-memory Excel loaded from the template's source.
#include "excelserver.h"
#include "modalanswerer.h"
#include "modelobject.h"
#include "reports/exportpayload.h"
#include "reports/officeexport.h"
#include "testenvironment.h"

#include <QtTest>
#include <functional>
#include <memory>

using Prepare = std::function<void(WorkbookData &)>;
Q_DECLARE_METATYPE(Prepare)

class TestExcelExport : public QObject
{
    Q_OBJECT
private:
    static ExportPayload payload(int rowCount, const QString &title = QStringLiteral("Особняк"))
    {
        ExportPayload p;
        p.data = QStringList{title,        "17",         "05.03.2026", "Иванов И. И.",
                             "+7 900 000", "iv@example", "24690,5",    "руб."};
        for (int i = 0; i < rowCount; ++i)
            p.rows << QStringList{QStringLiteral("ART-%1").arg(i),
                                  QStringLiteral("Радиатор %1").arg(i),
                                  QStringLiteral("1234,5"),
                                  QString::number(i + 2),
                                  QStringLiteral("%1,0").arg(1000 * (i + 1)),
                                  QStringLiteral("'%1").arg(i + 1)};
        return p;
    }

    // Runs the filler on a real copy of the shipped template; the model reads the template's
    // flat ODF source in its place.
    bool run(const ExportPayload &p, QString *errorText, const QString &fileName = QString())
    {
        const QString path =
            fileName.isNull() ? m_env.tempPath() + "/05_03_2026_kalvor.xls" : fileName;
        if (fileName.isNull()) {
            // A copy of a resource is read-only, which Windows does not let go of.
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QFile::remove(path);
            if (!QFile::copy(":/templates/ru/template.xls", path))
                return false;
        }
        OfficeExport exporter(0, path);
        const bool ok = exporter.runExport(p);
        *errorText = exporter.errorText();
        return ok;
    }

    static void checkNothingLeftBehind()
    {
        QCOMPARE(ModelObject::liveObjects(), 0);
        QCOMPARE(ModelObject::unknownMembers().join(", "), QString());
    }

    QString source() const
    {
        return qEnvironmentVariable("KALVOR_SOURCE_DIR") + "/tools/templates/ru/template_xls.fods";
    }

    TestEnvironment m_env;

private slots:
    void init() { ModelObject::clearUnknownMembers(); }

    void oneRowFillsTheTemplateRow()
    {
        ExcelServer excel;
        excel.setSource(source());
        std::unique_ptr<ModalAnswerer> noBox(ModalAnswerer::pressButton(QMessageBox::Ok));
        QString error;
        QVERIFY(run(payload(1), &error));
        QVERIFY(!noBox->answered());
        QCOMPARE(error, QString());
        checkNothingLeftBehind();

        QCOMPARE(excel.copies, 0);
        QCOMPARE(excel.insertedAt, QVector<int>());
        const auto &sheet = excel.books.at(0).sheets.at(0);
        // Header blocks, the column heads, and the values by their token.
        QCOMPARE(sheet.text(7, 5),
                 QString("Иванов И. И.\nтелефон: +7 900 000\nэлектр. почта: iv@example "));
        QCOMPARE(sheet.text(7, 9), QString("Особняк\n№ 17 от 05.03.2026"));
        QCOMPARE(sheet.text(10, 7), QString("Цена, руб."));
        QCOMPARE(sheet.text(10, 11), QString("Сумма, руб."));
        const QStringList row{sheet.text(11, 1), sheet.text(11, 2),  sheet.text(11, 3),
                              sheet.text(11, 7), sheet.text(11, 10), sheet.text(11, 11),
                              sheet.text(11, 12)};
        QCOMPARE(row,
                 QStringList({"1", "ART-0", "Радиатор 0", "1234,5", "2", "1000,0", "Радиатор 0"}));
        QCOMPARE(sheet.formula(13, 11), QString("=SUM(K11:K12)"));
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
        excel.setSource(source());
        QString error;
        QVERIFY(run(payload(3), &error));
        checkNothingLeftBehind();

        QCOMPARE(excel.copies, 2);
        QCOMPARE(excel.insertedAt, QVector<int>({12, 13}));
        const auto &sheet = excel.books.at(0).sheets.at(0);
        for (int j = 0; j < 3; ++j) {
            QCOMPARE(sheet.text(11 + j, 1), QString::number(j + 1));
            QCOMPARE(sheet.text(11 + j, 2), QString("ART-%1").arg(j));
            QCOMPARE(sheet.text(11 + j, 11), QString("%1,0").arg(1000 * (j + 1)));
            QCOMPARE(sheet.text(11 + j, 12), QString("Радиатор %1").arg(j));
            QVERIFY(sheet.autoFitRows.contains(11 + j));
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
    // in a later token; a cell without a token is still written back, unchanged.
    void headerTokensInOrderAndEveryCellWritten()
    {
        ExcelServer excel;
        excel.setSource(source());
        QString error;
        QVERIFY(run(payload(1, "Заказ $5"), &error));
        const auto &book = excel.books.at(0);
        const auto &sheet = book.sheets.at(0);
        QCOMPARE(sheet.text(7, 9), QString("Заказ iv@example\n№ 17 от 05.03.2026"));
        QVERIFY(sheet.text(7, 1).startsWith("ООО «Дорнвик-Тепло»\n"));
        WorkbookData original;
        QVERIFY(WorkbookData::loadFods(source(), &original, &error));
        QCOMPARE(sheet.text(7, 1), original.sheets[0].text(7, 1));
        QVERIFY(excel.writes.contains({7, 1}));
    }

    // A value that starts like a formula stays text, in a header cell and in a row.
    void valuesNeverBecomeFormulas()
    {
        ExcelServer excel;
        excel.setSource(source());
        ExportPayload p = payload(1, "=HYPERLINK(\"http://x\")");
        p.rows[0][ExportPayload::Caption] = "=1+1";
        QString error;
        QVERIFY(run(p, &error));
        const auto &sheet = excel.books.at(0).sheets.at(0);
        QCOMPARE(sheet.text(7, 9), QString("=HYPERLINK(\"http://x\")\n№ 17 от 05.03.2026"));
        QCOMPARE(sheet.formula(7, 9), QString());
        QCOMPARE(sheet.text(11, 3), QString("=1+1"));
        QCOMPARE(sheet.formula(11, 3), QString());
        QCOMPARE(sheet.formula(13, 11), QString("=SUM(K11:K12)"));
    }

    void rowScan_data()
    {
        QTest::addColumn<Prepare>("prepare");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("expected");
        QTest::newRow("index beyond the row values")
            << Prepare([](WorkbookData &b) { b.sheets[0].setText(11, 2, "r9"); }) << 2 << "r9";
        QTest::newRow("lone r") << Prepare([](WorkbookData &b) { b.sheets[0].setText(11, 2, "r"); })
                                << 2 << "r";
        QTest::newRow("word starting with r")
            << Prepare([](WorkbookData &b) { b.sheets[0].setText(11, 2, "rate"); }) << 2 << "rate";
        QTest::newRow("ten empty cells before a token") << Prepare([](WorkbookData &b) {
            b.sheets[0].cells.remove({11, 12});
            b.sheets[0].setText(11, 22, "r0");
        }) << 22 << "ART-0";
        QTest::newRow("eleven empty cells before a token") << Prepare([](WorkbookData &b) {
            b.sheets[0].cells.remove({11, 12});
            b.sheets[0].setText(11, 23, "r0");
        }) << 23 << "r0";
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
        excel.setSource(source(), prepare);
        QString error;
        QVERIFY(run(payload(1), &error));
        checkNothingLeftBehind();
        const auto &sheet = excel.books.at(0).sheets.at(0);
        QCOMPARE(sheet.text(11, column), expected);
        QCOMPARE(sheet.text(11, 3), QString("Радиатор 0"));
        // Column L is hidden whether or not it holds anything.
        QCOMPARE(sheet.hiddenColumns, QSet<int>{12});
    }

    void failures_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("withheld");
        QTest::addColumn<Prepare>("prepare");
        QTest::addColumn<bool>("missingFile");
        QTest::addColumn<QString>("errorText");
        QTest::addColumn<QString>("box");
        QTest::newRow("no Excel") << false << QString() << Prepare() << false
                                  << "Microsoft Excel not found" << QString();
        QTest::newRow("no workbooks") << true << "Application.Workbooks" << Prepare() << false
                                      << "Workbooks not found" << QString();
        QTest::newRow("template not opened")
            << true << QString() << Prepare() << true << "Error opening workbook"
            << "Microsoft Excel [1004]\nSorry, we couldn't find %1.";
        QTest::newRow("no active sheet") << true << "Workbook.ActiveSheet" << Prepare() << false
                                         << "Error selecting sheet" << QString();
        QTest::newRow("no datarow range")
            << true << QString() << Prepare([](WorkbookData &b) { b.names.remove("datarow"); })
            << false << "Error \"datarow\" range" << QString();
    }
    void failures()
    {
        QFETCH(bool, server);
        QFETCH(QString, withheld);
        QFETCH(Prepare, prepare);
        QFETCH(bool, missingFile);
        QFETCH(QString, errorText);
        QFETCH(QString, box);
        std::unique_ptr<ExcelServer> excel(server ? new ExcelServer : nullptr);
        if (excel) {
            excel->setSource(source(), prepare);
            if (!withheld.isEmpty())
                excel->withhold(withheld);
        }
        const QString missing = m_env.tempPath() + "/gone.xls";
        std::unique_ptr<ModalAnswerer> answerer(ModalAnswerer::pressButton(QMessageBox::Ok));
        QString error;
        QVERIFY(!run(payload(2), &error, missingFile ? missing : QString()));
        QCOMPARE(error, errorText);
        // Only errors of the application and of the workbook collection reach the user.
        QCOMPARE(answerer->answered(), !box.isEmpty());
        if (!box.isEmpty()) {
            QCOMPARE(answerer->title(), QString("Ошибка выгрузки отчета"));
            // The office program is handed the path in the system's own form.
            QCOMPARE(answerer->text(), box.arg(QDir::toNativeSeparators(missing)));
        }
        checkNothingLeftBehind();
        if (excel)
            QVERIFY(!excel->visible);
    }
};

QTEST_MAIN(TestExcelExport)
#include "tst_excelexport.moc"
