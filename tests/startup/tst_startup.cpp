#include "kalvorversion.h"
#include "testenvironment.h"
#include "x11windows.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QtTest>

class TestStartup : public QObject
{
    Q_OBJECT
private:
    // Settings of a started program, which reads them from the same temporary home.
    void writeProgramSettings(const QString &ratesUrl, const QString &updateUrl)
    {
        QSettings s(m_env.configHome() + QStringLiteral("/dornvik/kalvor.conf"),
                    QSettings::IniFormat);
        s.setValue(QStringLiteral("rates/url"), ratesUrl);
        s.setValue(QStringLiteral("rates/timeout"), 2000);
        s.setValue(QStringLiteral("update/url"), updateUrl);
    }

    QString closedPortUrl()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        return QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
    }

private slots:
    void initTestCase()
    {
        const QString dead = closedPortUrl();
        writeProgramSettings(dead, dead + QStringLiteral("/download/kalvor/kalvor.xml"));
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
        QCOMPARE(s.value("probe/order").toString(), QStringLiteral("eur;usd;title"));
        // No network and no cache: the built-in rates with the 2 % surcharge.
        QCOMPARE(s.value("probe/eur").toDouble(), 59.16);
        QCOMPARE(s.value("probe/usd").toDouble(), 48.96);
        QCOMPARE(s.value("probe/title").toString(), QStringLiteral("KALVOR v" KALVOR_VERSION));
    }

    void sceneWithoutRootEndsWithExitCodeOneAndNoUpdateCheck()
    {
        QTcpServer updateServer;
        QVERIFY(updateServer.listen(QHostAddress::LocalHost));
        writeProgramSettings(closedPortUrl(),
                             QStringLiteral("http://127.0.0.1:%1/download/kalvor/kalvor.xml")
                                 .arg(updateServer.serverPort()));
        const QString broken = m_env.path() + QStringLiteral("/broken.qml");
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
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
        QTest::qWait(200);
        QVERIFY(!updateServer.hasPendingConnections());
        initTestCase();
    }

    void programShowsItsWindowAndEndsWhenItCloses()
    {
        if (!X11Windows::available())
            QSKIP("needs an X display (the test command runs under xvfb-run)");
        QProcess program;
        QProcessEnvironment env = m_env.processEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("QT_QUICK_BACKEND"));
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(m_env.path());
        // KALVOR_PROGRAM names an installed program (the package check starts it by its link).
        const QString path = qEnvironmentVariable(
            "KALVOR_PROGRAM", qEnvironmentVariable("KALVOR_PROGRAM_DIR") + QStringLiteral("/kalvor"));
        program.start(path, QStringList());
        QVERIFY(program.waitForStarted());

        quint32 window = 0;
        QElapsedTimer clock;
        clock.start();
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
            program.waitForFinished(1000);
        }
        QVERIFY(program.state() == QProcess::NotRunning || program.waitForFinished(15000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    void projectFileOnTheCommandLineOpensAfterStartUp_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("window");
        QTest::newRow("project") << QStringLiteral("Дом 5.epr")
                                 << QStringLiteral("KALVOR v" KALVOR_VERSION
                                                   " - Дача №5 [Дом 5.epr]");
        QTest::newRow("missing") << QStringLiteral("нет такого.epr")
                                 << QStringLiteral("Error loading file");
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

        QProcess program;
        QProcessEnvironment env = m_env.processEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("QT_QUICK_BACKEND"));
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(m_env.path());
        program.start(qEnvironmentVariable("KALVOR_PROGRAM_DIR") + QStringLiteral("/kalvor"),
                      {file});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(X11Windows::findViewable(window), 30000);
        program.kill();
        program.waitForFinished();
    }

private:
    TestEnvironment m_env;
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
