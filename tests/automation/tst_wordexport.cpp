// The document filler driving the in-memory Word loaded from the template's source.
#include "modalanswerer.h"
#include "modelobject.h"
#include "reports/exportpayload.h"
#include "reports/officeexport.h"
#include "reports/sellerdetails.h"
#include "templatefill.h"
#include "wordserver.h"

#include <QDir>
#include <QImage>
#include <QtTest>
#include <functional>
#include <memory>

using Prepare = std::function<void(DocumentData &)>;
// Fills the document template through TemplateFill and compares the in-memory Word document with
// the payload. A test creates a WordServer, gives it the template's source, runs m_fill, and then
// reads documents[0] and the recorded list of searches. Unlike the spreadsheet, the header tokens
// are replaced here by searching the whole document, two passes per token, so the order of the
// text decides which occurrence is hit. Prepare functions change the document before the filler
// sees it, and the type is declared so that data tables can hold them.
Q_DECLARE_METATYPE(Prepare)

class TestWordExport : public QObject
{
    Q_OBJECT
private:
    static QStringList tokenSearches()
    {
        QStringList searches;
        for (int k = 0; k < ExportPayload::HeaderCount; ++k) {
            // each pass for "$1" first meets the banner's "$10", passes it over and searches on
            const int times = k == 1 ? 4 : 2;
            for (int i = 0; i < times; ++i)
                searches << QStringLiteral("$%1").arg(k);
        }
        return searches;
    }

    // Kind 1 selects the document filler; the source is the flat text document.
    TemplateFill m_fill{1, QStringLiteral("template.doc"), QStringLiteral("template_doc.fodt")};

private slots:
    // The record of unknown members outlives a test, so a leftover entry would make a later
    // checkNothingLeftBehind fail.
    void init() { ModelObject::clearUnknownMembers(); }

    void oneRowFillsTheEmptyLine()
    {
        WordServer word;
        word.setSource(m_fill.source());
        std::unique_ptr<ModalAnswerer> noBox(ModalAnswerer::pressButton(QMessageBox::Ok));
        QString error;
        QVERIFY(m_fill.run(m_fill.payload(1), &error));
        QVERIFY(!noBox->answered());
        QCOMPARE(error, QString());
        TemplateFill::checkNothingLeftBehind();

        const DocumentData &doc = word.documents.at(0);
        QCOMPARE(word.searches, tokenSearches());
        QCOMPARE(
            doc.tables[0].rows[0][1],
            QString("Покупатель:\rИванов И. И.\rтелефон: +7 900 000\rэлектр. почта: iv@example"));
        QCOMPARE(doc.tables[0].rows[0][2], QString("Проект:\rОсобняк\r№ 17 от 05.03.2026"));
        // the maker supplies, its lines kept apart by Word's line breaks
        QCOMPARE(doc.blocks.first().text, QString("KALVOR"));
        QCOMPARE(doc.tables[0].rows[0][0],
                 "Поставщик:\r" + SellerDetails::makerSupplierText().replace('\n', '\v'));
        QVERIFY(doc.pictures.isEmpty());
        const auto &rows = doc.tables[1].rows;
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0], QStringList({"№", "Артикул", "Наименование", "Цена, руб.", "Кол-во",
                                       "Сумма, руб."}));
        // The row number, last in the row values, goes into the first column.
        QCOMPARE(rows[1], QStringList({"1", "ART-0", "Радиатор 0", "1 234.5", "2", "1000.0"}));
        QCOMPARE(rows[2], QStringList({"Итого", "24 690.5"}));
        QVERIFY(!doc.text().contains('$'));
        QVERIFY(word.visible);
    }

    // n - 1 lines go in below line 2, so the rows land in order above the total.
    void threeRowsGetThreeLines()
    {
        WordServer word;
        word.setSource(m_fill.source());
        QString error;
        QVERIFY(m_fill.run(m_fill.payload(3), &error));
        TemplateFill::checkNothingLeftBehind();
        const auto &rows = word.documents.at(0).tables[1].rows;
        QCOMPARE(rows.size(), 5);
        for (int j = 0; j < 3; ++j)
            QCOMPARE(rows[1 + j],
                     QStringList({QString::number(j + 1), QString("ART-%1").arg(j),
                                  QString("Радиатор %1").arg(j), "1 234.5", QString::number(j + 2),
                                  QString("%1.0").arg(1000 * (j + 1))}));
        QCOMPARE(rows[4].first(), QString("Итого"));
    }

    // Each pass takes the first occurrence left in document order, text put in earlier
    // included: the buyer block's $5 first, then the one the title brought in.
    void tokenBroughtInByAValue()
    {
        WordServer word;
        word.setSource(m_fill.source());
        QString error;
        QVERIFY(m_fill.run(m_fill.payload(1, "Заказ $5"), &error));
        const auto &cells = word.documents.at(0).tables[0].rows[0];
        QVERIFY(cells[1].endsWith("электр. почта: iv@example"));
        QCOMPARE(cells[2], QString("Проект:\rЗаказ iv@example\r№ 17 от 05.03.2026"));
    }

    // Word finds "$1" inside "$10": such a hit is passed over, and the passes for "$1" take
    // the whole tokens after it.
    void wholeTokensOnly()
    {
        WordServer word;
        word.setSource(m_fill.source(), [](DocumentData &d) {
            // the banner line's own "$10" aside
            d.blocks.first().text.clear();
            d.blocks << DocumentData::Block{-1, "$10 $1$10 $1"};
        });
        QString error;
        ExportPayload p = m_fill.payload(1);
        p.data[ExportPayload::BannerText] = "Магазин";
        QVERIFY(m_fill.run(p, &error));
        QCOMPARE(word.documents.at(0).blocks.last().text, QString("Магазин 17Магазин $1"));
    }

    // Two passes per token: a third occurrence stays; a token the template lacks changes
    // nothing.
    void twoOccurrencesPerToken()
    {
        WordServer word;
        word.setSource(m_fill.source(), [](DocumentData &d) {
            d.blocks << DocumentData::Block{-1, "Всего $6, $6"};
            d.tables[0].rows[0][1].replace("телефон: $4", "телефон:");
        });
        QString error;
        QVERIFY(m_fill.run(m_fill.payload(1), &error));
        TemplateFill::checkNothingLeftBehind();
        const DocumentData &doc = word.documents.at(0);
        QCOMPARE(doc.blocks.last().text, QString("Всего 24 690.5, $6"));
        QCOMPARE(doc.tables[1].rows[2][1], QString("24 690.5"));
        QVERIFY(!doc.text().contains("+7 900 000"));
        QCOMPARE(word.searches, tokenSearches());
    }

    void sellersQuote_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("logo");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<bool>("picture");
        const QString seller = "ИП Кузнецов\vг. Тверь, ул. Лесная, 5\vтел.: 8 900 000-00-00";
        QTest::newRow("maker") << QString() << QString() << "KALVOR"
                               << SellerDetails::makerSupplierText().replace('\n', '\v') << false;
        QTest::newRow("seller with logo") << "ИП Кузнецов"
                                          << "logo.png"
                                          << "ИП Кузнецов" << seller << true;
        QTest::newRow("seller, logo unreadable") << "ИП Кузнецов"
                                                 << "broken.png"
                                                 << "ИП Кузнецов" << seller << false;
    }

    // The quote as the dispatcher hands it over: the seller's details and logo from the
    // settings, the project's totals from the record.
    void sellersQuote()
    {
        QFETCH(QString, name);
        QFETCH(QString, logo);
        QFETCH(QString, banner);
        QFETCH(QString, supplier);
        QFETCH(bool, picture);
        const QString logoPath = logo.isEmpty() ? QString() : m_fill.tempPath() + "/" + logo;
        QImage image(300, 100, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        QVERIFY(image.save(m_fill.tempPath() + "/logo.png"));
        QFile broken(m_fill.tempPath() + "/broken.png");
        QVERIFY(broken.open(QIODevice::WriteOnly) && broken.write("not a picture") > 0);
        broken.close();

        SellerDetails details;
        details.name = name;
        details.address = name.isEmpty() ? QString() : "г. Тверь, ул. Лесная, 5";
        details.phone = name.isEmpty() ? QString() : "8 900 000-00-00";
        details.logo = logoPath;
        const QVariantMap row{{"idstr", 1},  {"articul", "OR-10"},  {"caption", "Радиатор"},
                              {"amount", 2}, {"price", "40 000.0"}, {"summ", "80 000.0"}};
        const QVariantMap project{
            {"title", "Особняк"},
            {"number", 42},
            {"date", QDate(2026, 7, 15)},
            {"name", "Пётр Смирнов"},
            {"currency", "руб."},
            {"total", "80 000.0"},
            {"totals", "Тепловая мощность радиаторов: 1 194 Вт\nВес нетто радиаторов: 96 кг"},
            {"spec", QVariantList{row}}};
        const ExportPayload payload = ExportPayload::fromRecord(1, details.withSupplier(project));

        WordServer word;
        word.setSource(m_fill.source());
        QString error;
        QVERIFY(m_fill.run(payload, &error));
        QCOMPARE(error, QString());
        TemplateFill::checkNothingLeftBehind();
        const DocumentData &doc = word.documents.at(0);
        QCOMPARE(doc.blocks.first().text, banner);
        QCOMPARE(doc.tables[0].rows[0][0], "Поставщик:\r" + supplier);
        QCOMPARE(doc.tables[1].rows[2][1], QString("80 000.0"));
        // the totals under the table, one line each
        int totals = -1;
        for (int b = 0; b < doc.blocks.size(); ++b)
            if (doc.blocks[b].text.startsWith("Тепловая мощность"))
                totals = b;
        QVERIFY(totals > 0 && doc.blocks[totals - 1].table == 1);
        QCOMPARE(doc.blocks[totals].text,
                 QString("Тепловая мощность радиаторов: 1 194 Вт\vВес нетто радиаторов: 96 кг"));
        QVERIFY(!doc.text().contains('$'));

        QCOMPARE(doc.pictures.size(), picture ? 1 : 0);
        if (picture) {
            // in front of the banner line, two banner lines high, in proportion
            const DocumentData::Picture &p = doc.pictures.first();
            QCOMPARE(p.path, QDir::toNativeSeparators(logoPath));
            QCOMPARE(p.position, 0);
            QCOMPARE(p.height, 54.0);
            QCOMPARE(p.width, 162.0);
        }
    }

    // An error that Word raises during a search reaches the user through the exporter, and the
    // filler goes on.
    void searchErrorsAreShown()
    {
        WordServer word;
        word.setSource(m_fill.source());
        word.failSearchFor = "$2";
        std::unique_ptr<ModalAnswerer> answerer(ModalAnswerer::pressButton(QMessageBox::Ok));
        QString error;
        QVERIFY(m_fill.run(m_fill.payload(1), &error));
        QVERIFY(answerer->answered());
        QCOMPARE(answerer->title(), QString("Ошибка выгрузки отчета"));
        QCOMPARE(answerer->text(), QString("Microsoft Word [5692]\nThe Find What text contains a "
                                           "Pattern Match expression which is not valid."));
        TemplateFill::checkNothingLeftBehind();
    }
};

QTEST_MAIN(TestWordExport)
#include "tst_wordexport.moc"
