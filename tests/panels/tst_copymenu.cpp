// A right press on a text cell of the table offers its text through the application
// object's copy menu; the amount cell offers nothing.
#include "kalvorapplication.h"
#include "mainwindowharness.h"
#include "testenvironment.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLibraryInfo>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest>

// Loads copymenu.qml into a real QQuickView, presses the right button on cells of the table's
// first row and checks what the application object's menu puts on the clipboard. The tests share
// one view and one menu: initTestCase builds the view, and each test finds its cell by object
// name, presses at the cell's mapped point and triggers menu actions by position. Qt Test runs the
// slots in declaration order, and the amount test relies on the caption offered by the test before
// it. The table test also lets LibreOffice read the copied text back and compares the sums.
class TestCopyMenu : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        MainWindowHarness::setApplicationIdentity();
        // the scene's numbers in Russian, as the program sets them up
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        m_env.reset(new TestEnvironment);
        m_view.reset(new QQuickView);
        QQmlEngine *engine = m_view->engine();
        engine->addImportPath(QLibraryInfo::location(QLibraryInfo::Qml2ImportsPath));
        // Set before setSource, so that the name App already resolves while the scene loads. The
        // engine takes no ownership of the object.
        engine->rootContext()->setContextProperty(QStringLiteral("App"),
                                                  KalvorApplication::instance());
        // Without KALVOR_SOURCE_DIR the path starts at the root directory; the check of the view's
        // status then fails and prints that path. A local file loads synchronously, so the status
        // can be read right after setSource.
        const QString scene = qEnvironmentVariable("KALVOR_SOURCE_DIR") +
                              QStringLiteral("/tests/panels/copymenu.qml");
        m_view->setSource(QUrl::fromLocalFile(scene));
        QVERIFY2(m_view->status() == QQuickView::Ready, qPrintable(scene));
        // Away from the screen's origin, window and screen coordinates differ: window point (50,
        // 40) lies at (90, 70). A menu opened at an unmapped point then fails the position check
        // in the price test.
        m_view->setPosition(40, 30);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.data()));
    }

    void cleanupTestCase()
    {
        // The scene goes first, so that none of its items can still reach the application object
        // through App while it releases its widgets.
        m_view.reset();
        KalvorApplication::instance()->releaseWidgets();
    }

    void rightPressOnPriceCopiesItsText()
    {
        QQuickItem *price = cell("priceCell");
        QVERIFY(price);
        QMenu *menu = KalvorApplication::instance()->menu();
        const QPointF inWindow = price->mapToScene(QPointF(10, 10));
        QTest::mouseClick(m_view.data(), Qt::RightButton, {}, inWindow.toPoint());
        QTRY_VERIFY(menu->isVisible());
        // the menu opens where the pointer is on the screen
        QCOMPARE(menu->pos(), m_view->mapToGlobal(inWindow.toPoint()));
        // Hidden before the action is triggered, so that the open popup does not catch the next
        // test's mouse press. trigger() needs no visible menu: the action still copies the text
        // offered by the last press.
        menu->hide();
        menu->actions().first()->trigger();
        // The cell's text as the scene shows it, digits grouped. The table copy below gives the
        // same price as plain 57855.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("57 855"));
        QCOMPARE(table()->property("current").toInt(), 0);
    }

    void rightPressOnCaptionCopiesTheCaption()
    {
        QQuickItem *caption = cell("captionCell");
        QTest::mouseClick(m_view.data(), Qt::RightButton, {},
                          caption->mapToScene(QPointF(10, 10)).toPoint());
        QMenu *menu = KalvorApplication::instance()->menu();
        QTRY_VERIFY(menu->isVisible());
        menu->hide();
        menu->actions().first()->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Кронштейн"));
    }

    void rightPressOnAmountOffersNothing()
    {
        // A known clipboard text and no current row, so that the checks below see only what this
        // press and the trigger do.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        table()->setProperty("current", -1);
        QQuickItem *amount = cell("amountCell");
        QMenu *menu = KalvorApplication::instance()->menu();
        QTest::mouseClick(m_view.data(), Qt::RightButton, {},
                          amount->mapToScene(QPointF(2, 2)).toPoint());
        // the menu would have popped up inside the press
        QVERIFY(MainWindowHarness::painted(m_view.data()));
        QVERIFY(!menu->isVisible());
        // the press on the margin still makes the row current
        QCOMPARE(table()->property("current").toInt(), 0);
        // The action still holds the caption from the previous test and replaces "before" with it,
        // which shows that the press on the amount did not change the offered text. This
        // expectation needs rightPressOnCaptionCopiesTheCaption to have run before.
        menu->actions().first()->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Кронштейн"));
    }

    // "Копировать таблицу": the header line, one line per row and the total, tab-separated,
    // numbers plain with the desktop's decimal point (a point here, while the scene's own
    // locale writes a comma), and the same cells as an HTML table; the paste read back by
    // LibreOffice in a point locale gives numbers whose SUM is the total.
    void copyTableGivesCellsWithPlainNumbers_data()
    {
        QTest::addColumn<int>("currency");
        QTest::addColumn<QString>("currencyName");
        // The six cells of a row in the order of the header: number, article, caption, amount,
        // price, sum.
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<QString>("total");
        QTest::newRow("roubles") << 0 << "руб." << QStringList{"1", "0320-1056S000", "Кронштейн",
                                                               "2", "57855",         "115710"}
                                 << QStringList{"2", "OR-10",  "Радиатор на ножках",
                                                "3", "100965", "302895"}
                                 << "418605";
        // euro to the cent, which the list rounds to tenths
        QTest::newRow("euro") << 1 << "евро" << QStringList{"1", "0320-1056S000", "Кронштейн",
                                                            "2", "718.7",         "1437.4"}
                              << QStringList{"2", "OR-10",   "Радиатор на ножках",
                                             "3", "1254.22", "3762.67"}
                              << "5200.07";
    }

    void copyTableGivesCellsWithPlainNumbers()
    {
        QFETCH(int, currency);
        QFETCH(QString, currencyName);
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(QString, total);
        QObject *root = m_view->rootObject();
        root->setProperty("currency", currency);
        // Adds the second row once: on the next data row the count is already 2 and && stops
        // before append. The tab and the line break in the caption would split a cell or a line if
        // copied as they are; the expected text has spaces in their place.
        QQmlExpression add(qmlContext(root), root,
                           QStringLiteral("resultPanel.specModel.count < 2 && "
                                          "resultPanel.specModel.append({ id: 1, isAddons: false, "
                                          "articul: 'OR-10', caption: 'Радиатор\tна\nножках', "
                                          "price: 1254.2222, amount: 3 })"));
        add.evaluate();
        QVERIFY(!add.hasError());

        QMenu *menu = KalvorApplication::instance()->menu();
        QQuickItem *caption = cell("captionCell");
        QTest::mouseClick(m_view.data(), Qt::RightButton, {},
                          caption->mapToScene(QPointF(10, 10)).toPoint());
        QTRY_VERIFY(menu->isVisible());
        menu->hide();
        QAction *copyTable = menu->actions().at(1);
        QCOMPARE(copyTable->text(), QStringLiteral("Копировать таблицу"));
        QVERIFY(copyTable->isEnabled());
        copyTable->trigger();

        const QString text = QGuiApplication::clipboard()->text();
        QVERIFY(text.endsWith('\n'));
        // trimmed() takes off only the final line break here, since the first line starts with "№"
        // and the last ends with the total. Header, two rows and total make four lines.
        const QStringList lines = text.trimmed().split('\n');
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.at(0).split('\t'),
                 QStringList({"№", "Артикул", "Наименование", "Кол-во", "Цена, " + currencyName,
                              "Сумма, " + currencyName}));
        QCOMPARE(lines.at(1).split('\t'), first);
        QCOMPARE(lines.at(2).split('\t'), second);
        // Four empty cells and the label put the total into the sixth column, under the sums.
        QCOMPARE(lines.at(3).split('\t'), QStringList({"", "", "", "", "Итого:", total}));
        // every amount, price and sum of a row reads as a number
        for (int i = 1; i < lines.size() - 1; ++i) {
            const QStringList cells = lines.at(i).split('\t');
            for (int c : {3, 4, 5}) {
                bool ok = false;
                cells.at(c).toDouble(&ok);
                QVERIFY2(ok, qPrintable(cells.at(c)));
            }
        }

        // The clipboard owns this object, and it may go when the contents change; the HTML is
        // taken out of it at once.
        const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
        QVERIFY(copied->hasHtml());
        const QString html = copied->html();
        QVERIFY2(html.startsWith(QStringLiteral("<table")), qPrintable(html));
        QVERIFY(
            html.contains(QStringLiteral("<tr><th>№</th><th>Артикул</th><th>Наименование</th>")));
        QVERIFY(html.contains(QStringLiteral("<td align=\"right\">") + second.at(5) +
                              QStringLiteral("</td>")));
        QVERIFY(html.contains(QStringLiteral("<td>Итого:</td><td align=\"right\">") + total));

        // pasted into a spreadsheet of a point locale, with a SUM typed under the sums
        const QList<QStringList> sheet = readBackByLibreOffice(text + "\t\t\t\t\t=SUM(F2:F3)\n");
        QCOMPARE(sheet.size(), 5);
        QCOMPARE(sheet.at(1).at(5), first.at(5));
        QCOMPARE(sheet.at(2).at(5), second.at(5));
        QCOMPARE(sheet.at(3).at(5), total);
        QCOMPARE(sheet.at(4).at(5), total);
        // The scene is shared, so it goes back to roubles.
        root->setProperty("currency", 0);
    }

private:
    // The text as LibreOffice reads it, tab-separated, in American English (a point locale): the
    // cells as it computes and shows them, numbers bare and texts quoted.
    QList<QStringList> readBackByLibreOffice(const QString &text)
    {
        const QString folder = m_env->tempPath();
        QFile pasted(folder + QStringLiteral("/pasted.csv"));
        // A step that fails returns an empty list, which the caller's check for five lines turns
        // into a test failure.
        if (!pasted.open(QIODevice::WriteOnly) || pasted.write(text.toUtf8()) < 0)
            return {};
        // Closed before LibreOffice starts, so that the buffered bytes are on the disk when it
        // reads the file.
        pasted.close();
        QProcess office;
        office.setProcessEnvironment(m_env->processEnvironment());
        // A profile of its own in the temporary folder keeps the conversion apart from the user's
        // settings and from a LibreOffice that is already running.
        office.start(QStringLiteral("soffice"),
                     {"-env:UserInstallation=file://" + folder + "/lo-profile", "--headless",
                      "--norestore", "--infilter=Text - txt - csv (StarCalc):9,34,76,1,,1033",
                      "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1", "--outdir",
                      folder + "/read", pasted.fileName()});
        if (!office.waitForFinished(180000) || office.exitCode() != 0)
            return {};
        QFile read(folder + QStringLiteral("/read/pasted.csv"));
        if (!read.open(QIODevice::ReadOnly))
            return {};
        QList<QStringList> sheet;
        // A plain split is enough because no cell of this data contains a comma. Quotes around
        // texts stay in place, so callers compare number cells only.
        for (const QString &line : QString::fromUtf8(read.readAll()).trimmed().split('\n'))
            sheet << line.split(',');
        return sheet;
    }

    // Depth first over the visual children, where a view's delegates hang, starting with the item
    // itself. The first match wins; null when there is none. The item passed in must not be null.
    static QQuickItem *findItem(QQuickItem *item, const QString &name)
    {
        if (item->objectName() == name)
            return item;
        const auto children = item->childItems();
        for (QQuickItem *child : children) {
            if (QQuickItem *found = findItem(child, name))
                return found;
        }
        return nullptr;
    }

    QQuickItem *table() { return findItem(m_view->rootObject(), QStringLiteral("specTable")); }

    QQuickItem *cell(const QString &name)
    {
        // The search is narrowed to the first row, so that a cell of the same name in another row
        // is not taken. Null when the row or the cell is missing.
        QQuickItem *row = findItem(m_view->rootObject(), QStringLiteral("row0"));
        return row ? findItem(row, name) : nullptr;
    }

    // Created in initTestCase, after the application identity and the default locale are set.
    QScopedPointer<TestEnvironment> m_env;
    QScopedPointer<QQuickView> m_view;
};

QTEST_MAIN(TestCopyMenu)
#include "tst_copymenu.moc"
