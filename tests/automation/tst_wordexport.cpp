// The document filler driving the in-memory Word loaded from the template's source.
#include "modalanswerer.h"
#include "modelobject.h"
#include "reports/exportpayload.h"
#include "reports/officeexport.h"
#include "templatefill.h"
#include "wordserver.h"

#include <QtTest>
#include <functional>
#include <memory>

using Prepare = std::function<void(DocumentData &)>;
Q_DECLARE_METATYPE(Prepare)

class TestWordExport : public QObject
{
    Q_OBJECT
private:
    static QStringList tokenSearches()
    {
        QStringList searches;
        for (int k = 0; k < 8; ++k)
            searches << QStringLiteral("$%1").arg(k) << QStringLiteral("$%1").arg(k);
        return searches;
    }

    TemplateFill m_fill{1, QStringLiteral("template.doc"), QStringLiteral("template_doc.fodt")};

private slots:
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
            d.blocks << DocumentData::Block{-1, "$10 $1$10 $1"};
        });
        QString error;
        ExportPayload p = m_fill.payload(1);
        p.data += QStringList{"Ч8", "Ч9", "Магазин"};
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
