/*
 * Starts the built program and the start-up probe as child processes in one temporary home and
 * judges them from outside: by exit codes, by what the probe's scene writes to the settings under
 * "probe/", and by windows and pixels on an X display. Only the choice of the software renderer is
 * also called directly. The tests share one settings file, whose rates and update addresses
 * initTestCase points at a refused port; a test that changes them calls initTestCase again at its
 * end. Tests that need the display skip themselves where there is none.
 */
#include "kalvorversion.h"
#include "platform/scenerenderer.h"
#include "ratesserver.h"
#include "refusedport.h"
#include "testenvironment.h"
#include "x11windows.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

class TestStartup : public QObject
{
    Q_OBJECT
private:
    // Settings of a started program, which reads them from the same temporary home.
    void writeProgramSettings(const QString &ratesUrl, const QString &updateUrl)
    {
        // The object is destroyed at the end of this function, which writes the file before a
        // child process is started to read it.
        QSettings s(m_env.configHome() + QStringLiteral("/dornvik/kalvor.conf"),
                    QSettings::IniFormat);
        s.setValue(QStringLiteral("rates/url"), ratesUrl);
        // Written on each call, so that calling this again also undoes the longer timeout that the
        // silent-server test sets.
        s.setValue(QStringLiteral("rates/timeout"), 2000);
        s.setValue(QStringLiteral("update/url"), updateUrl);
    }

    // The built program on the shared X display, in the test's home.
    void startOnDisplay(QProcess &program, const QStringList &arguments)
    {
        QProcessEnvironment env = m_env.processEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // With no renderer named, the program makes its own choice on the real display.
        env.remove(QStringLiteral("QT_QUICK_BACKEND"));
        program.setProcessEnvironment(env);
        // Project files are given by bare name and are found in this folder. The caller owns the
        // process and has to wait for its start and its end.
        program.setWorkingDirectory(m_env.path());
        program.start(qEnvironmentVariable("KALVOR_PROGRAM_DIR") + QStringLiteral("/kalvor"),
                      arguments);
    }

    QString closedPortUrl() const { return m_refused.url(); }

private slots:
    void initTestCase()
    {
        // Also called by tests as their last step, to put the refused addresses back for those
        // that follow.
        const QString dead = closedPortUrl();
        writeProgramSettings(dead, dead + QStringLiteral("/download/kalvor/kalvor.xml"));
    }

    void init()
    {
        // Runs before every row, because a test that clicks leaves the pointer where the next
        // program's window may appear. Without a display there is nothing to park, and the other
        // tests still run.
        if (X11Windows::available())
            QVERIFY(X11Windows::parkPointer());
    }

    void hostHandsRatesThenTitleToTheWindow()
    {
        QProcess probe;
        probe.setProcessEnvironment(m_env.processEnvironment());
        probe.start(qEnvironmentVariable("KALVOR_STARTUP_PROBE"),
                    {qEnvironmentVariable("KALVOR_PROBE_SCENE")});
        QVERIFY(probe.waitForFinished(30000));
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 0);

        QSettings s(m_env.configHome() + QStringLiteral("/dornvik/kalvor.conf"),
                    QSettings::IniFormat);
        // The scene notes each call as it comes, so this pins the order: both rates are in place
        // before the title is set.
        QCOMPARE(s.value("probe/order").toString(), QStringLiteral("eur;usd;title"));
        // No network and no cache: the built-in rates with the 2 % surcharge.
        QCOMPARE(s.value("probe/eur").toDouble(), 59.16);
        // Before the surcharge the rates are 58 and 48: 58 x 1.02 = 59.16 and 48 x 1.02 = 48.96.
        // This holds only while the home has no rate cache, so the test has to come before the
        // silent-server one, which leaves a cache behind.
        QCOMPARE(s.value("probe/usd").toDouble(), 48.96);
        QCOMPARE(s.value("probe/title").toString(), QStringLiteral("KALVOR v" KALVOR_VERSION));
    }

    // Where OpenGL can only draw in software, the program takes the software renderer itself;
    // a renderer the user names wins. (The offscreen platform has no OpenGL at all: a program
    // that tried it would abort.)
    void softwareRendererWithoutAGraphicsDevice()
    {
        QProcessEnvironment env = m_env.processEnvironment();
        // A value left here would count as the user's own choice, and the program's decision would
        // not be tested.
        env.remove(QStringLiteral("QT_QUICK_BACKEND"));
        env.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
        QProcess probe;
        probe.setProcessEnvironment(env);
        probe.start(qEnvironmentVariable("KALVOR_STARTUP_PROBE"),
                    {qEnvironmentVariable("KALVOR_PROBE_SCENE")});
        QVERIFY(probe.waitForFinished(30000));
        QCOMPARE(probe.exitCode(), 0);
        QSettings s(m_env.configHome() + QStringLiteral("/dornvik/kalvor.conf"),
                    QSettings::IniFormat);
        QCOMPARE(s.value("probe/renderer").toString(), QStringLiteral("software"));
    }

    void softwareRasterOnlyWithoutARenderDevice_data()
    {
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<QString>("forced"); // LIBGL_ALWAYS_SOFTWARE
        QTest::addColumn<bool>("software");
        // A render node or a card counts as a graphics device, any other name does not. The
        // variable outweighs the folder when it is "1"; "0" leaves the decision to the folder.
        QTest::newRow("no devices") << QStringList() << QString() << true;
        QTest::newRow("render node") << QStringList{"renderD128"} << QString() << false;
        QTest::newRow("card only") << QStringList{"card0"} << QString() << false;
        QTest::newRow("something else") << QStringList{"by-path"} << QString() << true;
        QTest::newRow("forced") << QStringList{"renderD128"} << "1" << true;
        QTest::newRow("forced off") << QStringList{"renderD128"} << "0" << false;
    }

    void softwareRasterOnlyWithoutARenderDevice()
    {
        QFETCH(QStringList, devices);
        QFETCH(QString, forced);
        QFETCH(bool, software);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // Empty files are enough to stand for devices here; each row supplies only their names.
        for (const QString &device : devices) {
            QFile file(folder.filePath(device));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // The variable belongs to this test process. It is put back before the comparison, because
        // a failed QCOMPARE returns at once and would leave it changed for later rows. If it was
        // unset it comes back empty, which does not force software drawing, as the "render node"
        // row shows.
        const QByteArray before = qgetenv("LIBGL_ALWAYS_SOFTWARE");
        qputenv("LIBGL_ALWAYS_SOFTWARE", forced.toUtf8());
        const bool result = SceneRenderer::onlySoftwareRaster(folder.path());
        qputenv("LIBGL_ALWAYS_SOFTWARE", before);
        QCOMPARE(result, software);
    }

    // Started under a German desktop, the framework's texts and formats (standard buttons,
    // month names) still follow Russian, as the program's own texts do.
    void frameworkFollowsRussianUnderAnotherLocale()
    {
        QProcess probe;
        QProcessEnvironment env = m_env.processEnvironment();
        env.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
        env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("de"));
        // LC_ALL outranks LANG, so a value inherited from the caller would hide the German
        // setting.
        env.remove(QStringLiteral("LC_ALL"));
        probe.setProcessEnvironment(env);
        probe.start(qEnvironmentVariable("KALVOR_STARTUP_PROBE"),
                    {qEnvironmentVariable("KALVOR_LOCALE_PROBE_SCENE")});
        QVERIFY(probe.waitForFinished(30000));
        QCOMPARE(probe.exitCode(), 0);
        QSettings s(m_env.configHome() + QStringLiteral("/dornvik/kalvor.conf"),
                    QSettings::IniFormat);
        QCOMPARE(s.value("probe/locale").toString(), QStringLiteral("ru_RU"));
        // A German format would give "Dezember" here.
        QCOMPARE(s.value("probe/date").toString(), QStringLiteral("декабрь"));
    }

    void sceneWithoutRootEndsWithExitCodeOneAndNoUpdateCheck()
    {
        // Listens but accepts nothing while the probes run; the system completes connections by
        // itself and queues them, so they can be counted afterwards.
        QTcpServer updateServer;
        QVERIFY(updateServer.listen(QHostAddress::LocalHost));
        // Only the update address leads to the live server. The rates stay refused, so a
        // connection found later can only be an update check.
        writeProgramSettings(closedPortUrl(),
                             QStringLiteral("http://127.0.0.1:%1/download/kalvor/kalvor.xml")
                                 .arg(updateServer.serverPort()));
        const QString broken = m_env.path() + QStringLiteral("/broken.qml");
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The brace is never closed, so this scene exists but does not parse; the other scene in
        // the loop does not exist at all. Both must end the same way.
        f.write("import QtQuick 2.5\nItem { this is not qml");
        f.close();

        for (const QString &scene : {broken, QStringLiteral("qrc:///qml/missing.qml")}) {
            QProcess probe;
            probe.setProcessEnvironment(m_env.processEnvironment());
            probe.start(qEnvironmentVariable("KALVOR_STARTUP_PROBE"), {scene});
            QVERIFY(probe.waitForFinished(30000));
            QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
            QCOMPARE(probe.exitCode(), 1);
        }
        // a connection the probe made before it ended waits in the server's backlog
        bool timedOut = false;
        // No waiting is needed, since both probes have ended and a connection would already be
        // queued. The flag tells "nothing came" from an error of the server, which also returns
        // false.
        QVERIFY(!updateServer.waitForNewConnection(0, &timedOut));
        QVERIFY(timedOut);
        // Puts the refused update address back; later tests would otherwise be given the port of a
        // server that is gone.
        initTestCase();
    }

    void programShowsItsWindowAndEndsWhenItCloses()
    {
        if (!X11Windows::available())
            QSKIP("needs an X display (the test command runs under xvfb-run)");
        QProcess program;
        QProcessEnvironment env = m_env.processEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // The same environment as startOnDisplay gives; the start is written out here because the
        // path of the program can be replaced.
        env.remove(QStringLiteral("QT_QUICK_BACKEND"));
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(m_env.path());
        // KALVOR_PROGRAM names an installed program (the package check starts it by its link).
        const QString path =
            qEnvironmentVariable("KALVOR_PROGRAM", qEnvironmentVariable("KALVOR_PROGRAM_DIR") +
                                                       QStringLiteral("/kalvor"));
        program.start(path, QStringList());
        QVERIFY(program.waitForStarted());

        quint32 window = 0;
        QElapsedTimer clock;
        clock.start();
        // Zero means not found yet. The loop also stops when the program ends, so a crash at
        // start-up fails at once and not after 30 seconds.
        while (!window && clock.elapsed() < 30000 && program.state() == QProcess::Running) {
            QTest::qWait(50);
            window = X11Windows::findViewable(QStringLiteral("KALVOR v" KALVOR_VERSION));
        }
        QVERIFY2(window, "no window titled KALVOR v" KALVOR_VERSION " appeared");
        // The start-up is over once the splash screen (named after the program) is gone.
        QTRY_VERIFY_WITH_TIMEOUT(!X11Windows::findViewable(QStringLiteral("kalvor")), 30000);
        // Asked again while it stays open: a request that arrives while the window is still
        // being mapped can go unseen, as a user's first click sometimes does.
        for (int attempt = 0; attempt < 15 && program.state() == QProcess::Running; ++attempt) {
            QVERIFY(X11Windows::requestClose(window));
            // Both paces the requests, one a second, and lets QProcess notice the end. Its result
            // is ignored because the loop condition looks at the state.
            program.waitForFinished(1000);
        }
        // The state is asked first because waitForFinished returns false for a process that has
        // already ended.
        QVERIFY(program.state() == QProcess::NotRunning || program.waitForFinished(15000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    void projectFileOnTheCommandLineOpensAfterStartUp_data()
    {
        // The second column is the title of the window to wait for: the main window's when the
        // file opens, the error dialog's when it does not.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("window");
        // The title joins the project's title and number from the file with the file's own name in
        // brackets: "Дача", 5 and "Дом 5.epr".
        QTest::newRow("project") << QStringLiteral("Дом 5.epr")
                                 << QStringLiteral("KALVOR v" KALVOR_VERSION
                                                   " - Дача №5 [Дом 5.epr]");
        QTest::newRow("missing") << QStringLiteral("нет такого.epr")
                                 << QStringLiteral("Error loading file");
        // the desktop knows a project by its content, whatever its name
        QTest::newRow("project without its suffix")
            << QStringLiteral("Дом 5")
            << QStringLiteral("KALVOR v" KALVOR_VERSION " - Дача №5 [Дом 5]");
        QTest::newRow("not a project")
            << QStringLiteral("notes.txt") << QStringLiteral("Error loading file");
    }
    void projectFileOnTheCommandLineOpensAfterStartUp()
    {

        QFETCH(QString, file);
        QFETCH(QString, window);
        if (!X11Windows::available())
            QSKIP("needs an X display (the test command runs under xvfb-run)");
        QFile project(m_env.path() + QStringLiteral("/Дом 5.epr"));
        QVERIFY(project.open(QIODevice::WriteOnly));
        project.write(QStringLiteral("{\n    \"date\": \"2026-12-01T00:00:00\",\n"
                                     "    \"email\": \"\",\n    \"name\": \"\",\n"
                                     "    \"number\": 5,\n    \"phone\": \"\",\n"
                                     "    \"signature\": \"KALVOR_V1\",\n"
                                     "    \"spec\": [\n    ],\n"
                                     "    \"title\": \"Дача\"\n}\n")
                          .toUtf8());
        project.close();
        // QFile::copy does not overwrite, so the copy made for an earlier row has to go first. All
        // files are written anew for each row; only the "missing" name is never created.
        QFile::remove(m_env.path() + QStringLiteral("/Дом 5"));
        QVERIFY(project.copy(m_env.path() + QStringLiteral("/Дом 5")));
        QFile notes(m_env.path() + QStringLiteral("/notes.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("not a project\n");
        notes.close();

        QProcess program;
        startOnDisplay(program, {file});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(X11Windows::findViewable(window), 30000);
        // The title is all this test needs, and an error dialog may be open, so the program is not
        // asked to close. Waiting for its end keeps its window from being found by the next row.
        program.kill();
        program.waitForFinished();
    }

    // The window manager's close (Alt+F4, the taskbar) asks the save question like the close
    // button; Cancel keeps the program, Discard ends it.
    void windowManagerCloseOfAChangedProjectAsksFirst()
    {
        if (!X11Windows::available() || QStandardPaths::findExecutable("xdotool").isEmpty())
            QSKIP("needs an X display and xdotool");
        QFile project(m_env.path() + QStringLiteral("/changed.epr"));
        QVERIFY(project.open(QIODevice::WriteOnly));
        project.write("{\"date\": \"2026-12-01T00:00:00\", \"number\": 6, "
                      "\"signature\": \"KALVOR_V1\", \"title\": \"Baня\", \"spec\": [{\"id\": 0, "
                      "\"isAddons\": true, \"articul\": \"0320-1057S000\", \"amount\": 2}]}");
        project.close();
        QProcess program;
        startOnDisplay(program, {project.fileName()});
        QVERIFY(program.waitForStarted());
        const QString title = QStringLiteral("KALVOR v0.9.0 - Baня №6 [changed.epr]");
        QTRY_VERIFY_WITH_TIMEOUT(X11Windows::findViewable(title), 30000);
        // While the splash screen shows, the start-up is not over and the click below could come
        // too early.
        QTRY_VERIFY_WITH_TIMEOUT(!X11Windows::findViewable(QStringLiteral("kalvor")), 30000);
        // roubles to euro re-prices the project: it is changed now
        const auto xdotool = [](const QStringList &arguments) {
            return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
        };
        // These are screen coordinates, so they depend on where the window stands and on the
        // layout of its controls; moving the currency control means changing them.
        QVERIFY(xdotool({"mousemove", "885", "75", "click", "1"}));
        // The asterisk after the title marks a changed project. Without it the close request would
        // end the program with no question asked.
        QTRY_VERIFY_WITH_TIMEOUT(X11Windows::findViewable(title + QLatin1Char('*')), 10000);
        const quint32 window = X11Windows::findViewable(title + QLatin1Char('*'));

        const QString question = QStringLiteral("Проект изменен");
        QVERIFY(X11Windows::requestClose(window));
        QTRY_VERIFY_WITH_TIMEOUT(X11Windows::findViewable(question), 10000);
        // xdotool sends keys to the window that has the focus. Sent before the question has it,
        // Escape would go to the main window and the question would stay open.
        QTRY_COMPARE_WITH_TIMEOUT(X11Windows::inputFocus(), X11Windows::findViewable(question),
                                  10000);
        // Escape answers the question with Cancel.
        QVERIFY(xdotool({"key", "Escape"}));
        QTRY_VERIFY_WITH_TIMEOUT(!X11Windows::findViewable(question), 10000);
        // Still running half a second later: cancelling has stopped the close and not merely
        // delayed it.
        QVERIFY(!program.waitForFinished(500));
        // The asterisk is still there, so the change was neither saved nor dropped.
        QVERIFY(X11Windows::findViewable(title + QLatin1Char('*')));

        // The second request has to raise the question again; a Cancel must not be remembered.
        QVERIFY(X11Windows::requestClose(window));
        QTRY_VERIFY_WITH_TIMEOUT(X11Windows::findViewable(question), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(X11Windows::inputFocus(), X11Windows::findViewable(question),
                                  10000);
        // the focus starts on "Сохранить"; the next button is "Отклонить"
        QVERIFY(xdotool({"key", "--delay", "50", "Tab", "space"}));
        QVERIFY(program.waitForFinished(15000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        // given up, not saved
        QVERIFY(project.open(QIODevice::ReadOnly));
        // The file still begins as this test wrote it.
        QVERIFY(project.readAll().startsWith("{\"date\""));
    }

    // On a network that takes requests and never answers, the window comes within a moment of
    // its usual time; the rates that come later are shown, and the status line says so.
    void silentRatesServerHoldsTheWindowOnlyAMoment()
    {
        if (!X11Windows::available())
            QSKIP("needs an X display (the test command runs under xvfb-run)");
        const QString project = m_env.path() + QStringLiteral("/курсы.epr");
        QFile file(project);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"date\": \"2026-12-01T00:00:00\", \"number\": 6, "
                   "\"signature\": \"KALVOR_V1\", \"title\": \"Баня\", \"spec\": [{\"id\": 0, "
                   "\"isAddons\": true, \"articul\": \"0320-1057S000\", \"amount\": 2}]}");
        file.close();
        const QString cache = m_env.configHome() + QStringLiteral("/Quorlant.conf");
        // With an old cache the program could show those rates from the start, and the date
        // checked below would prove nothing.
        QFile::remove(cache);
        // From the start until a window of the program shows.
        auto appearance = [](QProcess &program) {
            // Gives the milliseconds up to the first viewable window, or -1 when the program ends
            // or a minute passes. The prefix accepts the title with or without a project, while
            // the splash screen, "kalvor" in small letters, does not match.
            QElapsedTimer clock;
            clock.start();
            program.waitForStarted();
            while (clock.elapsed() < 60000 && program.state() == QProcess::Running) {
                for (const X11Windows::Window &w : X11Windows::topLevel()) {
                    if (w.viewable && w.name.startsWith(QLatin1String("KALVOR v")))
                        return clock.elapsed();
                }
                QTest::qWait(10);
            }
            return qint64(-1);
        };

        // First the usual time, measured with the same project against a port that refuses at
        // once, so that the comparison does not depend on the speed of the machine.
        writeProgramSettings(closedPortUrl(), closedPortUrl());
        QProcess refused;
        startOnDisplay(refused, {project});
        const qint64 usual = appearance(refused);
        refused.kill();
        // The first program must be gone before the second is timed: its window has the same
        // prefix and would be found immediately.
        refused.waitForFinished();

        QFile daily(qEnvironmentVariable("KALVOR_SOURCE_DIR") +
                    QStringLiteral("/tests/rates/fixtures/daily.xml"));
        QVERIFY(daily.open(QIODevice::ReadOnly));
        RatesServer server;
        RatesServer::Response held = RatesServer::answer(daily.readAll());
        // The answer is complete but kept back until release is called, so the program's request
        // stays open in the meantime.
        held.behaviour = RatesServer::Held;
        server.setResponse(held);
        writeProgramSettings(server.url(), closedPortUrl());
        {
            // prices in roubles, which follow the rates; a request that may take its time
            QSettings settings(m_env.configHome() + QStringLiteral("/dornvik/kalvor.conf"),
                               QSettings::IniFormat);
            // Set after writeProgramSettings, which writes 2000 here. The request has to outlast
            // the start and the slow grabs, or it would be given up before the server is released.
            settings.setValue(QStringLiteral("rates/timeout"), 60000);
            settings.setValue(QStringLiteral("currency"), 0);
        }
        QProcess program;
        // a failed check leaves no program behind
        const auto stop = qScopeGuard([&program] {
            // The guard is declared after the process and so destroyed before it, which keeps the
            // reference valid. At a normal end the program has already stopped and both calls do
            // nothing.
            program.kill();
            program.waitForFinished();
        });
        startOnDisplay(program, {project});
        const qint64 silent = appearance(program);
        qInfo("the window after %lld ms against a silent rates server, %lld ms against a refused "
              "port",
              silent, usual);
        // A failed start counts as -1 and is caught by the first two conditions. With a usual 2000
        // ms, 3200 ms passes with 1200 ms more, and 3600 ms fails with 1600 ms more.
        QVERIFY2(usual > 0 && silent > 0 && silent - usual < 1500,
                 qPrintable(QStringLiteral("%1 ms, %2 ms").arg(silent).arg(usual)));
        // Shows that the time was measured with a request really pending, and that the program did
        // not ask twice.
        QCOMPARE(server.requests().size(), 1);

        const QString title = QStringLiteral("KALVOR v0.9.0 - Баня №6 [курсы.epr]");
        QTRY_VERIFY_WITH_TIMEOUT(X11Windows::findViewable(title), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!X11Windows::findViewable(QStringLiteral("kalvor")), 30000);
        const quint32 window = X11Windows::findViewable(title);
        // The accessory's price and sum with the total, and the note under the menu bar.
        const QRect amounts(800, 630, 230, 75), statusLine(300, 124, 766, 50);
        QByteArray shownAmounts, shownStatus;
        // each grab is a program of its own, slow on a busy machine
        QTRY_VERIFY_WITH_TIMEOUT(!(shownAmounts = grab(window, amounts)).isEmpty() &&
                                     grab(window, amounts) == shownAmounts,
                                 60000);
        shownStatus = grab(window, statusLine);
        // No date in the cache yet, so the pictures taken above show the state before the rates
        // arrived.
        QVERIFY(!QSettings(cache, QSettings::IniFormat).contains(QStringLiteral("date")));

        server.release();
        // The amounts on screen change without any action by the user once the held answer is let
        // go.
        QTRY_VERIFY_WITH_TIMEOUT(grab(window, amounts) != shownAmounts, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(grab(window, statusLine) != shownStatus, 60000);
        // The date belongs to the served daily.xml and changes with that fixture.
        QCOMPARE(QSettings(cache, QSettings::IniFormat).value(QStringLiteral("date")).toDate(),
                 QDate(2026, 12, 19));
        const QString shots = qEnvironmentVariable("KALVOR_STARTUP_SHOTS");
        // An optional picture for a person to look at, taken only when the variable names a
        // folder; its failure does not fail the test.
        if (!shots.isEmpty())
            QProcess::execute(QStringLiteral("import"),
                              {QStringLiteral("-window"), QString::number(window),
                               shots + QStringLiteral("/late-rates.png")});
        // the project kept its euro prices: unchanged, it closes without a question
        QVERIFY(X11Windows::findViewable(title));
        // The requests never answer a question. Were one asked, the program would still be running
        // after the 15 attempts and the state check below would fail.
        for (int attempt = 0; attempt < 15 && program.state() == QProcess::Running; ++attempt) {
            QVERIFY(X11Windows::requestClose(window));
            program.waitForFinished(1000);
        }
        QCOMPARE(program.state(), QProcess::NotRunning);
        QCOMPARE(program.exitCode(), 0);
        initTestCase();
    }

private:
    // The pixels a window shows in that part of it, as a picture file's bytes; empty when they
    // cannot be read.
    static QByteArray grab(quint32 window, const QRect &part)
    {
        // "rgb:-" sends bare pixels without a header to the standard output, so equal pictures
        // give equal bytes. The geometry is size then offset: the amounts become 230x75+800+630,
        // counted from the window's corner.
        QProcess import;
        import.start(QStringLiteral("import"),
                     {QStringLiteral("-window"), QString::number(window), QStringLiteral("-crop"),
                      QStringLiteral("%1x%2+%3+%4")
                          .arg(part.width())
                          .arg(part.height())
                          .arg(part.x())
                          .arg(part.y()),
                      QStringLiteral("rgb:-")});
        if (!import.waitForFinished(10000) || import.exitCode() != 0)
            return QByteArray();
        return import.readAllStandardOutput();
    }

    // One home for all tests: settings, rate cache and project files stay from one test to the
    // next, so a test removes what would disturb it.
    TestEnvironment m_env;
    RefusedPort m_refused;
};

// A core application is enough for the timers and processes used here; windows are created by the
// children and looked up through X11Windows.
QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
