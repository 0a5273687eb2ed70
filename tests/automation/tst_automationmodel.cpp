// The stand-in office programs themselves: the fillers' tests are only as good as these.
#include "excelserver.h"
#include "modelobject.h"
#include "platform/automationfactory.h"
#include "testenvironment.h"
#include "wordserver.h"

#include <QSignalSpy>
#include <QtTest>
#include <memory>

// Checks the in-memory Excel and Word that the filler tests rely on. Three of the tests create an
// application through AutomationFactory while a server object is alive, walk down to its child
// objects by member description, and compare what they return with the server's own data. The
// fourth changes a loaded WorkbookData directly. The list of unknown members is shared static
// state, so it is emptied before each test.
class TestAutomationModel : public QObject
{
    Q_OBJECT
private:
    // KALVOR_SOURCE_DIR must name the source tree; when it is unset the value is empty and the
    // path would start at /tools.
    QString source(const QString &name) const
    {
        return qEnvironmentVariable("KALVOR_SOURCE_DIR") + "/tools/templates/ru/" + name;
    }
    // Opening for writing creates an empty file, closed when f goes out of scope. Its content does
    // not matter, since the model's data comes from setSource; Open only needs a path that exists.
    QString existingFile()
    {
        const QString path = m_env.tempPath() + "/any.bin";
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        return path;
    }

    TestEnvironment m_env;

private slots:
    void init() { ModelObject::clearUnknownMembers(); }

    void memberDescriptionsResolveByName_data()
    {
        // The description carries the member name and, in brackets, either argument types or a
        // literal argument. The four spellings differ in type notation, letter case and where the
        // argument stands, yet all must lead to the same range, A11:L11.
        QTest::addColumn<QString>("description");
        QTest::addColumn<QVariantList>("arguments");
        QTest::newRow("const QVariant&") << "Range(const QVariant&)" << QVariantList{"datarow"};
        QTest::newRow("const &QVariant") << "Range(const &QVariant)" << QVariantList{"datarow"};
        QTest::newRow("other case") << "range(QString)" << QVariantList{"DataRow"};
        QTest::newRow("literal") << "Range(\"A11:L11\")" << QVariantList{};
    }
    void memberDescriptionsResolveByName()
    {
        QFETCH(QString, description);
        QFETCH(QVariantList, arguments);
        // The server has to exist before create is called, since it is what provides
        // Excel.Application here.
        ExcelServer server;
        server.setSource(source("template_xls.fods"));
        std::unique_ptr<AutomationObject> app(AutomationFactory::create("Excel.Application"));
        QVERIFY(app);
        AutomationObject *books = app->subObject("Workbooks");
        AutomationObject *sheet =
            books->subObject("Open(const QString&)", {existingFile()})->subObject("ActiveSheet");
        AutomationObject *range = sheet->subObject(description, arguments);
        QVERIFY(range);
        QCOMPARE(range->readProperty("row").toInt(), 11);
        QCOMPARE(range->readProperty("Row").toInt(), 11);
        QCOMPARE(range->subObject("Columns")->readProperty("Count").toInt(), 12);
        // Cells counts from 1 inside the range, not from the sheet's corner: row 1, column 2 of
        // A11:L11 is B11, which holds r0.
        QCOMPARE(range->subObject("Cells(const &QVariant, const &QVariant)", {1, 2})
                     ->call("Value")
                     .toString(),
                 QString("r0"));
        // Only the application is owned here. The count falling to zero shows that the books,
        // sheet and ranges reached through it are released with it.
        app.reset();
        QCOMPARE(ModelObject::liveObjects(), 0);
        QCOMPARE(ModelObject::unknownMembers().join(", "), QString());
    }

    // Inserting copied cells above the hidden row grows the total's range and the sum below
    // moves down; areas above the insertion point stay.
    void insertingCopiedRowsShiftsAndGrows()
    {
        WorkbookData book;
        QString error;
        QVERIFY2(WorkbookData::loadFods(source("template_xls.fods"), &book, &error),
                 qPrintable(error));
        // This reference is used again after insertRows, so the insertion has to change the sheet
        // in place.
        auto &sheet = book.sheets[0];
        QCOMPARE(sheet.formula(13, 11), QString("=SUM(K11:K12)"));
        QCOMPARE(sheet.text(11, 3), QString("r1"));
        // Areas are rectangles with the column as x and the row as y, both counted from 1; this
        // one covers columns 3 to 6 of row 11.
        QVERIFY(sheet.mergeAt(11, 5) == QRect(QPoint(3, 11), QPoint(6, 11)));
        QVERIFY(sheet.hiddenRows.contains(9) && sheet.hiddenRows.contains(12));
        // Two rows go in before row 12 of sheet 0. The hidden row 12 becomes 14, the total moves
        // from 13 to 15, and its sum keeps the start K11 while the end K12 becomes K14.
        book.insertRows(0, 12, 2);
        QCOMPARE(sheet.formula(15, 11), QString("=SUM(K11:K14)"));
        QCOMPARE(sheet.text(15, 1), QString("Итого"));
        QVERIFY(sheet.hiddenRows.contains(14) && !sheet.hiddenRows.contains(12));
        QVERIFY(book.names.value("datarow").area == QRect(QPoint(1, 11), QPoint(12, 11)));
        QVERIFY(book.names.value("data1").area == QRect(5, 7, 1, 1));
    }

    void unknownMembersAreCollected()
    {
        ExcelServer server;
        std::unique_ptr<AutomationObject> app(AutomationFactory::create("Excel.Application"));
        QSignalSpy errors(app.get(), &AutomationObject::exception);
        // Both names are misspelt on purpose. They are recorded in lower case behind the object's
        // name and without the argument list, raise no exception signal and leave the server's
        // state as it was.
        QVERIFY(!app->subObject("Workbook"));
        app->call("SetVisibel(bool)", {true});
        QCOMPARE(ModelObject::unknownMembers(),
                 QStringList({"Application.workbook", "Application.setvisibel"}));
        QCOMPARE(errors.count(), 0);
        QCOMPARE(server.visible, false);
    }

    // Find from a collapsed selection takes the first occurrence after it; the hit is selected,
    // and deleting and inserting after it replaces it in its cell.
    void findSelectsAndReplacesInPlace()
    {
        WordServer server;
        server.setSource(source("template_doc.fodt"));
        std::unique_ptr<AutomationObject> app(AutomationFactory::create("Word.Application"));
        QVERIFY(app->subObject("Documents")->subObject("Open(const QString&)", {existingFile()}));
        AutomationObject *selection = app->subObject("Selection");
        AutomationObject *find = selection->subObject("Find");
        find->call("SetText(const QString&)", {"$7"});
        QVERIFY(find->call("Execute()").toBool());
        QCOMPARE(selection->readProperty("Text").toString(), QString("$7"));
        selection->call("Delete()");
        selection->call("InsertAfter(const QString&)", {"евро"});
        // The server's lists count from 0 and the automation collections from 1, so tables[1] here
        // is the table that Item reaches with 2 below.
        QCOMPARE(server.documents[0].tables[1].rows[0][3], QString("Цена, евро"));
        QCOMPARE(selection->readProperty("Text").toString(), QString("евро"));
        // From here the next one is the second column head.
        selection->call("SetStart(const int)", {selection->readProperty("End")});
        QVERIFY(find->call("Execute()").toBool());
        selection->call("SetStart(const int)", {selection->readProperty("End")});
        // The template holds $7 twice, so a third search has nothing left to find.
        QVERIFY(!find->call("Execute()").toBool());

        AutomationObject *table = app->subObject("ActiveDocument")
                                      ->subObject("Tables")
                                      ->subObject("Item(const int)", {2});
        table->subObject("Rows")
            ->subObject("Item(const int)", {2})
            ->subObject("Range")
            ->call("Select()");
        // The table starts with three rows: head, empty line and total. Two more below the second
        // make five, which pushes the total from index 2 to 4 and leaves blank six-cell rows at 2
        // and 3.
        selection->call("InsertRowsBelow(const int)", {2});
        QCOMPARE(server.documents[0].tables[1].rows.size(), 5);
        QCOMPARE(server.documents[0].tables[1].rows[4].first(), QString("Итого"));
        QCOMPARE(server.documents[0].tables[1].rows[3], QStringList({"", "", "", "", "", ""}));
        app.reset();
        QCOMPARE(ModelObject::liveObjects(), 0);
        QCOMPARE(ModelObject::unknownMembers().join(", "), QString());
    }
};

QTEST_MAIN(TestAutomationModel)
#include "tst_automationmodel.moc"
