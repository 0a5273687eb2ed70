/*
 * Tests the application object that the scene talks to: its invokable interface, titles, currency
 * prices, update dialogs, file opening, the copy menu, paths and file stamps. Most tests share one
 * KalvorApplication made in initTestCase, while those that depend on exchange rates make their own
 * so that quotes do not carry over. Calls that open a modal dialog do not return until it closes,
 * so a ModalAnswerer is set up before the call and the results are checked afterwards. The
 * opener's record of files is filled from outside the call, so it is polled rather than read once.
 */
#include "kalvorapplication.h"
#include "kalvorversion.h"
#include "mainwindowharness.h"
#include "modalanswerer.h"
#include "rates/jcbrcurrency.h"
#include "ratesserver.h"
#include "testenvironment.h"
#include "updatequestion.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QtTest>
#include <functional>
#include <memory>

// The main window as the host sees it when the day's rates come after it has appeared.
class WindowStandIn : public QObject
{
    Q_OBJECT
public:
    // One "eur|usd|date" entry per call, so a test sees the number of calls as well as the values.
    QStringList refreshes;

    // Q_INVOKABLE makes the method callable by name through the meta-object, and the QVariant
    // parameters match the way a function written in QML appears to C++.
    Q_INVOKABLE void ratesRefreshed(QVariant eur, QVariant usd, QVariant date)
    {
        // A QDate inside the variant would read as 2026-12-19, so an expected "19.12.2026" also
        // shows that the date arrives as finished text.
        refreshes << QStringLiteral("%1|%2|%3")
                         .arg(eur.toDouble())
                         .arg(usd.toDouble())
                         .arg(date.toString());
    }
};

// Qt Test runs the private slots in the order of declaration and calls a slot once for each row of
// its _data partner. What one test stores in m_app is still there for the next.
class TestKalvorApplication : public QObject
{
    Q_OBJECT
private:
    // A document to open, empty; "" when it cannot be made.
    static QString emptyFile(const QString &dir, const QString &name)
    {
        // mkpath() also succeeds when the folder already exists, so tests may share one.
        QDir().mkpath(dir);
        QFile f(dir + QLatin1Char('/') + name);
        // WriteOnly truncates, so the file is empty even if an earlier test left one there; it is
        // closed when f goes out of scope.
        return f.open(QIODevice::WriteOnly) ? f.fileName() : QString();
    }

private slots:
    void initTestCase()
    {
        // Goes before anything that reads settings: a QSettings made without arguments picks its
        // file by the application-wide names.
        MainWindowHarness::setApplicationIdentity();
        m_app.reset(new KalvorApplication);
    }

    void metaObjectListsTheSceneInterfaceInOrder()
    {
        // The signatures are in moc's normalised form and order: signals, then slots, then
        // invokable methods, each as declared. A default argument yields a second entry, as with
        // title(QString) and title(). A new member must be entered here at its own place.
        const QStringList expected{
            "quit()",
            "warnings(QList<QQmlError>)",
            "onNeedUpdate(QString,bool*)",
            "onUpdateReady(bool*)",
            "updateProgressStart()",
            "updateProgress(int,int)",
            "updateProgressEnd()",
            "copyAction()",
            "leaveAnswered(bool)",
            "samplePath()",
            "drawingPath()",
            "passportPath()",
            "title(QString)",
            "title()",
            "setValue(QString,QVariant)",
            "value(QString)",
            "save(QString,QVariant)",
            "load(QString)",
            "print(QVariantMap)",
            "fileExists(QString)",
            "getOpenFileName(QString)",
            "getSaveFileName(QString)",
            "shellExecute(QString)",
            "officeExport(int,QVariantMap)",
            "setCurrentCellText(QString)",
            "showPopupMenu(int,int)",
            "currency(int)",
            // additions behind the interface above: the seller's quote, the table copy, help
            "setCurrentTableText(QString,QString)",
            "sellerDetails()",
            "setSellerDetails(QVariantMap)",
            "pictureReadable(QString)",
            "getPictureFileName(QString)",
            "guidePath()",
            "aboutInfo()",
            "fileStamp(QString)",
            "confirmOverwrite(QString)",
            // saving elsewhere after a failed save, and the recovery copy
            "offerSaveAs(QString)",
            "writeRecoveryCopy(QVariant,QString,QString)",
            "dropRecoveryCopy()",
            "recoveredProject(QString)",
            // the quote as a PDF file, and by e-mail
            "savePdf(QVariantMap)",
            "sendByEmail(QVariantMap)",
            // where the frameless dialogs open, and their shape
            "workArea(QObject*)",
            "shapeWindow(QObject*,QString)",
            "decimalPoint()",
            // the popup menu with the project list's own entries
            "showPopupMenu(int,int,QStringList)",
        };
        const QMetaObject &mo = KalvorApplication::staticMetaObject;
        QStringList actual;
        // Starting at methodOffset() leaves out what is inherited from QObject, such as
        // deleteLater().
        for (int i = mo.methodOffset(); i < mo.methodCount(); ++i)
            actual << QString::fromLatin1(mo.method(i).methodSignature());
        QCOMPARE(actual, expected);
        // The offsets are positions in the list above: 0 is quit(), 7 copyAction(), 8
        // leaveAnswered(bool) and 9 samplePath(), the first invokable method that is not a slot.
        // An entry added ahead of one of them shifts these numbers.
        QCOMPARE(mo.method(mo.methodOffset()).methodType(), QMetaMethod::Signal);
        QCOMPARE(mo.method(mo.methodOffset() + 7).access(), QMetaMethod::Private);
        QCOMPARE(mo.method(mo.methodOffset() + 8).access(), QMetaMethod::Private);
        QCOMPARE(mo.method(mo.methodOffset() + 9).methodType(), QMetaMethod::Method);
        // propertyCount() includes inherited properties, so equality with the offset means that
        // the class declares none itself.
        QCOMPARE(mo.propertyCount(), mo.propertyOffset());
    }

    void title()
    {
        QCOMPARE(m_app->title(), QStringLiteral("KALVOR v" KALVOR_VERSION));
        // An empty document name must not leave a dangling " - " behind the version.
        QCOMPARE(m_app->title(QString()), QStringLiteral("KALVOR v" KALVOR_VERSION));
        QCOMPARE(m_app->title(QStringLiteral("Дом №3")),
                 QStringLiteral("KALVOR v" KALVOR_VERSION " - Дом №3"));
    }

    void projectSuffix_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("result");
        QTest::newRow("no suffix") << "C:/p/dom"
                                   << "C:/p/dom.epr";
        // A suffix that is already there is kept, whatever it is; only a name without one gets
        // ".epr".
        QTest::newRow("other suffix") << "C:/p/dom.txt"
                                      << "C:/p/dom.txt";
        // Only the last part of the path counts, so the dot in "p.v2" is not the start of a
        // suffix.
        QTest::newRow("dot in folder") << "C:/p.v2/dom"
                                       << "C:/p.v2/dom.epr";
        // Nothing follows the dot, so the name counts as having no suffix, and ".epr" is added to
        // the whole of it, dot included.
        QTest::newRow("trailing dot") << "dom."
                                      << "dom..epr";
        QTest::newRow("own suffix") << "/home/a/проект.epr"
                                    << "/home/a/проект.epr";
        // An empty answer has to stay empty, or a cancelled dialog would turn into a file called
        // ".epr".
        QTest::newRow("cancelled") << ""
                                   << "";
    }
    void projectSuffix()
    {
        QFETCH(QString, answer);
        QFETCH(QString, result);
        QCOMPARE(KalvorApplication::withProjectSuffix(answer), result);
    }

    void currency_data()
    {
        // The expected price is rate / nominal * 1.02, rounded to two decimals: 89.9871 * 1.02 =
        // 91.786842 gives 91.79. A rate of 0 or a negative code means that no quote is set for the
        // row.
        QTest::addColumn<int>("code");
        QTest::addColumn<double>("rate");
        QTest::addColumn<int>("nominal");
        QTest::addColumn<double>("expected");
        QTest::newRow("euro") << 978 << 89.9871 << 1 << 91.79;
        // The rouble needs no quote: it counts as 1, and 1 * 1.02 = 1.02.
        QTest::newRow("rouble") << 643 << 0.0 << 1 << 1.02;
        // A currency with neither a quote nor a built-in rate is priced at 0.
        QTest::newRow("unknown") << 392 << 0.0 << 1 << 0.0;
        // 58.75 * 1.02 = 59.925, exactly half a kopeck, which must go up to 59.93.
        QTest::newRow("half kopeck up") << 840 << 58.75 << 1 << 59.93;
        QTest::newRow("below half") << 840 << 58.7549 << 1 << 59.93;
        // the bank's quote for 100 or 10 units is priced per unit
        QTest::newRow("euro per 100") << 978 << 6688.165 << 100 << 68.22;
        // 782.343 / 10 * 1.02 = 79.798986, hence 79.8; without the division the price would be ten
        // times too high.
        QTest::newRow("dollar per 10") << 840 << 782.343 << 10 << 79.8;
        // The minus sign only keeps the test from setting a quote; the application is asked for
        // 978. The expected 59.16 is 58 * 1.02, so the built-in rate gets the same two percent as
        // a quoted one.
        QTest::newRow("built-in euro") << -978 << 0.0 << 1 << 59.16;
        QTest::newRow("built-in dollar") << -840 << 0.0 << 1 << 48.96;
    }
    void currency()
    {
        QFETCH(int, code);
        QFETCH(double, rate);
        QFETCH(int, nominal);
        QFETCH(double, expected);
        // A new application for each row, so that the built-in rows do not see the quotes set for
        // the rows before them.
        KalvorApplication app;
        if (code > 0 && rate > 0) {
            app.rateSource()->setQuotes(QDate(2026, 12, 1),
                                        {{"R1", code, "X", nominal, "x", rate}});
        }
        // QCOMPARE allows doubles a small relative difference, but against 0.0 only an exact zero
        // passes, so the unknown currency must give precisely 0.
        QCOMPARE(app.currency(qAbs(code)), expected);
    }

    void ratesAfterTheWaitReachTheWindow_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<bool>("late");
        QTest::addColumn<QString>("handed"); // what the window is given; "" for nothing
        QTest::addColumn<double>("eur");     // what the window prices with in the end
        QTest::newRow("answer after the wait")
            << QByteArray("200 OK") << true << "93.83|79.8|19.12.2026" << 93.83;
        QTest::newRow("failure after the wait: the earlier rates stay")
            << QByteArray("500 Internal Server Error") << true << "" << 59.16;
        // taken before the window gets its rates: nothing to hand over later
        QTest::newRow("answer within the wait") << QByteArray("200 OK") << false << "" << 93.83;
    }
    void ratesAfterTheWaitReachTheWindow()
    {
        QFETCH(QByteArray, status);
        QFETCH(bool, late);
        QFETCH(QString, handed);
        QFETCH(double, eur);
        QFile fixture(qEnvironmentVariable("KALVOR_SOURCE_DIR") +
                      QStringLiteral("/tests/rates/fixtures/daily.xml"));
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        RatesServer server;
        RatesServer::Response response = RatesServer::answer(fixture.readAll(), status);
        // A held answer stays back until release(), which puts its arrival after the start wait
        // without relying on timing.
        if (late)
            response.behaviour = RatesServer::Held;
        server.setResponse(response);
        // Clears what an earlier run or row may have stored: the 59.16 expected below is the
        // built-in euro price, and a remembered day would replace it.
        QFile::remove(m_env.configHome() + QStringLiteral("/Quorlant.conf"));
        QSettings settings;
        settings.setValue(QStringLiteral("rates/url"), server.url());
        settings.setValue(QStringLiteral("rates/timeout"), 20000);
        // The start wait is much shorter than the request timeout, so with a held answer
        // refreshRates() gives up waiting while the request itself stays open.
        settings.setValue(QStringLiteral("rates/startwait"), 200);
        settings.sync();

        // as the start-up routine does: the wait, then the window
        KalvorApplication app;
        WindowStandIn window;
        // True only when the rates came within the wait; false does not cancel the request.
        QCOMPARE(app.refreshRates(), !late);
        app.setMainWindow(&window);
        // Handing over the window must not send a second request; the one already under way serves
        // it.
        QCOMPARE(server.requests().size(), 1);
        if (late) {
            // Until the answer is released the application prices with the built-in rate.
            QCOMPARE(app.currency(978), 59.16);
            server.release();
        }
        // Must be true in the failure row too, and in the row whose answer has already been taken,
        // so it tells that the update is over, not that it succeeded.
        QVERIFY(app.rateSource()->waitForUpdate(10000));
        // Comparing the whole list also rules out a second hand-over of the same rates.
        QCOMPARE(window.refreshes, handed.isEmpty() ? QStringList() : QStringList{handed});
        QCOMPARE(app.currency(978), eur);
        // the cache holds the day, as after a refresh at the start
        QCOMPARE(JCbrCurrency().date(), eur == 59.16 ? QDate() : QDate(2026, 12, 19));
        // Removes every key under "rates/", so later tests do not inherit the address of a server
        // that ends with this function.
        settings.remove(QStringLiteral("rates"));
        app.releaseWidgets();
    }

    void absentKeyReadsAsEmptyText()
    {
        const QVariant v = m_app->value(QStringLiteral("no/such/key"));
        // An invalid QVariant would also give an empty toString(), so the type has to be checked
        // on its own; the scene would see such a value as undefined instead of text.
        QCOMPARE(v.userType(), int(QMetaType::QString));
        QCOMPARE(v.toString(), QString());
        m_app->setValue(QStringLiteral("project/client"), QStringLiteral("Иванов"));
        QCOMPARE(m_app->value(QStringLiteral("project/client")).toString(),
                 QStringLiteral("Иванов"));
    }

    void progressDialogLifecycle()
    {
        // Progress and end without a start must be harmless and must not bring up a dialog.
        m_app->updateProgress(5, 10);
        m_app->updateProgressEnd();
        QVERIFY(!m_app->progressDialog());

        m_app->updateProgressStart();
        // The QPointer turns null when the dialog is deleted, which is how the replacement below
        // is noticed.
        QPointer<QProgressDialog> first = m_app->progressDialog();
        QVERIFY(first);
        QCOMPARE(first->labelText(), QStringLiteral("Загрузка обновления..."));
        QCOMPARE(first->windowModality(), Qt::WindowModal);
        // A second start replaces the dialog. No event loop runs before the check, so the old one
        // must be deleted at once and not through deleteLater().
        m_app->updateProgressStart();
        QVERIFY(!first);
        QVERIFY(m_app->progressDialog());
        m_app->updateProgress(30, 60);
        QCOMPARE(m_app->progressDialog()->maximum(), 60);
        QCOMPARE(m_app->progressDialog()->value(), 30);
        m_app->updateProgressEnd();
        QVERIFY(!m_app->progressDialog());
    }

    void updateQuestions_data()
    {
        QTest::addColumn<bool>("ready");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("flag");
        // The two questions are different dialogs with their own button enums, so the column holds
        // a plain int that the test casts back according to "ready".
        QTest::newRow("new version, yes") << false << int(QDialogButtonBox::Yes) << true;
        QTest::newRow("new version, no") << false << int(QDialogButtonBox::No) << false;
        QTest::newRow("ready, yes") << true << int(QMessageBox::Yes) << true;
        QTest::newRow("ready, no") << true << int(QMessageBox::No) << false;
    }
    void updateQuestions()
    {
        QFETCH(bool, ready);
        QFETCH(int, button);
        QFETCH(bool, flag);
        bool update = false;
        if (ready) {
            // Has to exist before onUpdateReady(), which returns only after the box has been
            // answered.
            std::unique_ptr<ModalAnswerer> answerer(
                ModalAnswerer::pressButton(QMessageBox::StandardButton(button)));
            m_app->onUpdateReady(&update);
            QVERIFY(answerer->answered());
            QCOMPARE(answerer->title(), QStringLiteral("Подтверждение обновления"));
            QCOMPARE(answerer->text(),
                     QStringLiteral("Для установки обновления необходимо закрыть приложение. "
                                    "Продолжить?"));
            QCOMPARE(update, flag);
            return;
        }
        QString title, description, question;
        // The texts are copied while the dialog is open and compared after it has closed: a
        // failing QCOMPARE in here would leave just the lambda, with the dialog still waiting for
        // its button.
        ModalAnswerer answerer([&](QWidget *w) {
            auto *box = qobject_cast<UpdateQuestion *>(w);
            if (!box)
                return;
            title = box->windowTitle();
            description = box->descriptionView()->toPlainText();
            question = box->questionLabel()->text();
            box->findChild<QDialogButtonBox *>()
                ->button(QDialogButtonBox::StandardButton(button))
                ->click();
        });
        m_app->onNeedUpdate(QStringLiteral("Версия 0.9.1"), &update);
        QVERIFY(answerer.answered());
        QCOMPARE(update, flag);
        QCOMPARE(title, QStringLiteral("Обнаружена новая версия программы"));
        QCOMPARE(description, QStringLiteral("Версия 0.9.1"));
        QCOMPARE(question, QStringLiteral("Запустить обновление?"));
    }

    void shellExecuteHandsTheExactPathToTheOpener()
    {
        // Empties the opener's record, so that the comparison at the end covers this test's calls
        // alone.
        m_env.clearOpenedFiles();
        const QString dir = m_env.path() + QStringLiteral("/Паспорта и чертежи");
        // Blanks, quotation marks and letters outside ASCII would show any splitting or
        // re-encoding of the path on its way to the opener.
        const QString file = emptyFile(dir, QStringLiteral("Ø 50 «люкс».pdf"));
        QVERIFY(!file.isEmpty());
        QVERIFY(m_app->fileExists(file));
        QVERIFY(m_app->fileExists(dir));
        QVERIFY(!m_app->fileExists(dir + QStringLiteral("/missing.pdf")));
        QVERIFY(!m_app->fileExists(QString()));

        QVERIFY(m_app->shellExecute(file));
        QVERIFY(!m_app->shellExecute(dir + QStringLiteral("/missing.pdf")));
        // The opener records the file in its own time, hence the polling. The list holds one
        // entry, so the missing file was refused without being passed on.
        QTRY_COMPARE(m_env.openedFiles(), QStringList{file});
    }

    // An opener that ends with a failure (xdg-open's "no method available"), or none at all:
    // a box names the file and offers its folder, which then opens, or names the folder when
    // nothing can open that either.
    void nothingCanOpenTheFile_data()
    {
        QTest::addColumn<bool>("openerStarts");
        QTest::addColumn<bool>("folderOpens");
        QTest::newRow("opener fails, the folder opens") << true << true;
        QTest::newRow("no opener, nor for the folder") << false << false;
    }

    void nothingCanOpenTheFile()
    {
        QFETCH(bool, openerStarts);
        QFETCH(bool, folderOpens);
        m_env.clearOpenedFiles();
        const QString dir = m_env.path() + QStringLiteral("/Паспорта");
        const QString file = emptyFile(dir, QStringLiteral("ORL 650.pdf"));
        QVERIFY(!file.isEmpty());
        const QByteArray path = qgetenv("PATH");
        // Two ways to fail: an opener that starts and then reports an error, or a PATH that leads
        // to a folder without any opener.
        if (openerStarts)
            m_env.setOpenerFails(true);
        else
            qputenv("PATH", QFile::encodeName(m_env.path() + QStringLiteral("/nothing-here")));
        // Sets fixed values, so calling it both from the answerer and at the end of the test does
        // no harm.
        auto restore = [&] {
            m_env.setOpenerFails(false);
            qputenv("PATH", path);
        };

        QStringList titles, texts, buttons;
        // Parent of the answerers made with new, which are thus deleted when the test function
        // ends, whichever way it ends.
        QObject answerers;
        // A std::function and not auto, because the lambda refers to itself when it sets up an
        // answerer for the second box.
        std::function<void(QWidget *)> answer = [&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box)
                return;
            titles << box->windowTitle();
            texts << box->text();
            QAbstractButton *folder = nullptr;
            for (QAbstractButton *b : box->buttons()) {
                buttons << b->text();
                if (b->text() == QStringLiteral("Открыть папку"))
                    folder = b;
            }
            // The opener has to work again before the folder button is clicked, since the click
            // makes it open the folder. In the other case it stays absent, and the answerer for
            // the next box must be in place before the click.
            if (folderOpens)
                restore();
            // the folder's own box comes while this one is still closing
            else if (folder)
                new ModalAnswerer(answer, &answerers);
            // The box about the folder has no such button, so it is dismissed, which ends the
            // chain after two boxes.
            if (folder)
                folder->click();
            else
                box->reject();
        };
        new ModalAnswerer(answer, &answerers);
        // The result tells whether an opener could be started, not whether it opened the file; a
        // later failure is reported by the box alone, which is why the next line polls.
        QCOMPARE(m_app->shellExecute(file), openerStarts);
        QTRY_VERIFY(!titles.isEmpty());
        QCOMPARE(titles.value(0), QStringLiteral("Файл не открылся"));
        QCOMPARE(texts.value(0),
                 QStringLiteral("Ни одна программа не смогла открыть файл\n") + file);
        QVERIFY(buttons.contains(QStringLiteral("Открыть папку")));
        if (folderOpens) {
            QTRY_COMPARE(m_env.openedFiles(), QStringList{dir});
        } else {
            QTRY_COMPARE(titles.size(), 2);
            QCOMPARE(titles.value(1), QStringLiteral("Папка не открылась"));
            QCOMPARE(texts.value(1),
                     QStringLiteral("Ни одна программа не смогла открыть папку\n") + dir);
            // Counted over both boxes: the second must not offer the folder that has just failed
            // to open.
            QCOMPARE(buttons.count(QStringLiteral("Открыть папку")), 1);
        }
        // Needed when the folder did not open either: the answerer left PATH changed then, and
        // later tests would inherit it.
        restore();
    }

    void copyMenuPutsTheCellOnTheClipboard()
    {
        m_app->setCurrentCellText(QStringLiteral("KV-600"));
        m_app->showPopupMenu(100, 100);
        // The call returns with the menu still open instead of waiting for a choice, so the test
        // can look at it and trigger its entry directly.
        QMenu *menu = m_app->menu();
        QVERIFY(menu->isVisible());
        QCOMPARE(menu->actions().size(), 2);
        QAction *copy = menu->actions().first();
        QCOMPARE(copy->text(), QStringLiteral("Копировать"));
        QVERIFY(copy->shortcut().isEmpty());
        copy->trigger();
        menu->hide();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("KV-600"));
    }

    void paths()
    {
        const QString dir = QCoreApplication::applicationDirPath();
        QCOMPARE(m_app->samplePath(), "/" + dir + "/samples/");
        QCOMPARE(m_app->drawingPath(), dir + "/drawings/");
        QCOMPARE(m_app->passportPath(), dir + "/passports/");
    }

    // The stamp tells whether a project file still holds what the window last read or wrote.
    void fileStampFollowsTheBytes()
    {
        const QString path = m_env.path() + QStringLiteral("/stamp.epr");
        // Truncate matters for the last write: without it the empty content would leave the old
        // bytes in place.
        const auto write = [&](const QByteArray &bytes) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(file.write(bytes), qint64(bytes.size()));
        };
        // larger than one read, so the bytes after the first chunk count as well
        QByteArray bytes(200000, 'a');
        write(bytes);
        const QString first = m_app->fileStamp(path);
        QCOMPARE(first.size(), 64);
        QCOMPARE(m_app->fileStamp(path), first);
        // Same length and same beginning, so a stamp taken from the size or from the first chunk
        // alone would not change.
        bytes[150000] = 'b';
        write(bytes);
        QVERIFY(m_app->fileStamp(path) != first);
        write(QByteArray());
        // An empty file still has a full stamp, which keeps it apart from the empty string
        // returned when there is nothing to read.
        QCOMPARE(m_app->fileStamp(path).size(), 64);
        // nothing to stamp: a missing file and a folder
        QCOMPARE(m_app->fileStamp(m_env.path() + QStringLiteral("/нет.epr")), QString());
        QCOMPARE(m_app->fileStamp(m_env.path()), QString());
    }

    void cleanupTestCase() { m_app.reset(); }

private:
    // Declared before m_app, so it is set up first and destroyed last, and the application never
    // outlives its environment.
    TestEnvironment m_env;
    QScopedPointer<KalvorApplication> m_app;
};

// With Qt Widgets in use the macro creates a QApplication, which the dialogs and the menu need.
// The .moc include is required because Q_OBJECT classes are defined in this source file.
QTEST_MAIN(TestKalvorApplication)
#include "tst_kalvorapplication.moc"
