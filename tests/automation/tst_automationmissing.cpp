// Without the office programs' automation (every platform but Windows) both menu entries end
// in the export error box with the name of the missing program.
#include "kalvorapplication.h"
#include "modalanswerer.h"
#include "testenvironment.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QtTest>
#include <memory>
#include <unistd.h>

class TestAutomationMissing : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The environment is made before the application and, as the member declared first,
        // destroyed after it.
        m_env.reset(new TestEnvironment);
        m_app.reset(new KalvorApplication);
    }

    void menuEntryReportsTheMissingProgram_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("extension");
        // The number is the type given to officeExport(): 0 asks for Excel and 1 for Word, and the
        // extension is that of the template copy.
        QTest::newRow("MS Excel") << 0 << "Microsoft Excel not found"
                                  << ".xls";
        QTest::newRow("MS Word") << 1 << "Microsoft Word not found"
                                 << ".doc";
    }
    void menuEntryReportsTheMissingProgram()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(QString, extension);
        const QVariantMap row{{"articul", "0320-1056S000"},
                              {"caption", "Клапан"},
                              {"price", "12.5"},
                              {"amount", "2"},
                              {"summ", "25"},
                              {"idstr", "1"}};
        const QVariantMap record{
            {"title", "Особняк"}, {"total", "25"}, {"spec", QVariantList{row}}};
        // The answerer must be waiting before officeExport() opens its modal box, which would
        // otherwise block the test.
        std::unique_ptr<ModalAnswerer> answerer(ModalAnswerer::pressButton(QMessageBox::Ok));
        m_app->officeExport(type, record);
        QVERIFY(answerer->answered());
        QCOMPARE(answerer->title(), QString("Ошибка выгрузки отчета"));
        QCOMPARE(answerer->text(), text);
        // The template was copied before the filler looked for its program, and stays.
        const QString base = QDate::currentDate().toString("dd_MM_yyyy_") + "kalvor";
        // For user id 1000 and type 1 the file lies in kalvor-1000 under the temporary directory,
        // and its name is the day's date followed by _kalvor.doc.
        QVERIFY(QFileInfo::exists(QDir::tempPath() + QStringLiteral("/kalvor-%1/").arg(geteuid()) +
                                  base + extension));
    }

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<KalvorApplication> m_app;
};

// The class sits in a source file, so the moc output is included after its full declaration;
// without it the Q_OBJECT code would not link.
QTEST_MAIN(TestAutomationMissing)
#include "tst_automationmissing.moc"
