// What the Excel and the Word filler do when their office program, a part of it or the
// template is missing: the error each reports, which of them reach the user, and that neither
// leaves an automation object behind or shows the program.
#include "documentdata.h"
#include "excelserver.h"
#include "modalanswerer.h"
#include "modelobject.h"
#include "templatefill.h"
#include "wordserver.h"
#include "workbookdata.h"

#include <QDir>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// The office program a row runs against, given the template's source; none for a machine
// without it.
using Server = std::function<OfficeServer *(const QString &source)>;

Server excel(ExcelServer::Prepare prepare = nullptr)
{
    return [prepare](const QString &source) {
        auto *server = new ExcelServer;
        server->setSource(source, prepare);
        return server;
    };
}

Server word(WordServer::Prepare prepare = nullptr)
{
    return [prepare](const QString &source) {
        auto *server = new WordServer;
        server->setSource(source, prepare);
        return server;
    };
}

} // namespace

Q_DECLARE_METATYPE(Server)

class TestFillerFailures : public QObject
{
    Q_OBJECT
private:
    // Excel's filler, then Word's
    TemplateFill m_fills[2] = {
        {0, QStringLiteral("template.xls"), QStringLiteral("template_xls.fods")},
        {1, QStringLiteral("template.doc"), QStringLiteral("template_doc.fodt")}};

private slots:
    void init() { ModelObject::clearUnknownMembers(); }

    void failures_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<Server>("server");
        QTest::addColumn<QString>("withheld");
        QTest::addColumn<bool>("missingFile");
        QTest::addColumn<QString>("errorText");
        // the box's text when the error reaches the user, %1 the template's path
        QTest::addColumn<QString>("box");

        QTest::newRow("Excel: not installed")
            << 0 << Server() << QString() << false << "Microsoft Excel not found" << QString();
        QTest::newRow("Excel: no workbooks") << 0 << excel() << "Application.Workbooks" << false
                                             << "Workbooks not found" << QString();
        QTest::newRow("Excel: template not opened")
            << 0 << excel() << QString() << true << "Error opening workbook"
            << "Microsoft Excel [1004]\nSorry, we couldn't find %1.";
        QTest::newRow("Excel: no active sheet") << 0 << excel() << "Workbook.ActiveSheet" << false
                                                << "Error selecting sheet" << QString();
        QTest::newRow("Excel: no datarow range")
            << 0 << excel([](WorkbookData &b) { b.names.remove("datarow"); }) << QString() << false
            << "Error \"datarow\" range" << QString();

        QTest::newRow("Word: not installed")
            << 1 << Server() << QString() << false << "Microsoft Word not found" << QString();
        QTest::newRow("Word: no documents") << 1 << word() << "Application.Documents" << false
                                            << "Documents not found" << QString();
        QTest::newRow("Word: template not opened")
            << 1 << word() << QString() << true << "Error opening document"
            << "Microsoft Word [5174]\nSorry, we couldn't find your file. Was it moved, renamed, "
               "or deleted?\n(%1)";
        QTest::newRow("Word: no second table") << 1 << word([](DocumentData &d) {
            for (int b = d.blocks.size() - 1; b >= 0; --b)
                if (d.blocks[b].table == 1)
                    d.blocks.remove(b);
            d.tables.resize(1);
        }) << QString() << false << "Table data not found"
                                               << QString();
        QTest::newRow("Word: no table collection")
            << 1 << word() << "Document.Tables" << false << "Table data not found" << QString();
    }
    void failures()
    {
        QFETCH(int, kind);
        QFETCH(Server, server);
        QFETCH(QString, withheld);
        QFETCH(bool, missingFile);
        QFETCH(QString, errorText);
        QFETCH(QString, box);
        TemplateFill &fill = m_fills[kind];
        std::unique_ptr<OfficeServer> office(server ? server(fill.source()) : nullptr);
        if (office && !withheld.isEmpty())
            office->withhold(withheld);
        const QString missing = fill.tempPath() + (kind == 0 ? "/gone.xls" : "/gone.doc");
        std::unique_ptr<ModalAnswerer> answerer(ModalAnswerer::pressButton(QMessageBox::Ok));
        QString error;
        QVERIFY(!fill.run(fill.payload(2), &error, missingFile ? missing : QString()));
        QCOMPARE(error, errorText);
        // Only errors of the application and of its document collection reach the user.
        QCOMPARE(answerer->answered(), !box.isEmpty());
        if (!box.isEmpty()) {
            QCOMPARE(answerer->title(), QString("Ошибка выгрузки отчета"));
            // The office program is handed the path in the system's own form.
            QCOMPARE(answerer->text(), box.arg(QDir::toNativeSeparators(missing)));
        }
        TemplateFill::checkNothingLeftBehind();
        if (office)
            QVERIFY(!office->visible);
    }
};

QTEST_MAIN(TestFillerFailures)
#include "tst_fillerfailures.moc"
