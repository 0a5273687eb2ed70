// The real program against a local update server, watched and answered on the X display as a
// user would.
#include "testenvironment.h"
#include "testhttpserver.h"
#include "x11windows.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QtTest>
#include <sodium.h>

namespace {
const QString manifestPath = QStringLiteral("/download/kalvor/kalvor.xml");
const QString mainTitle = QStringLiteral("KALVOR v0.9.0");
const QString newVersionTitle = QStringLiteral("Обнаружена новая версия программы");
const QString confirmTitle = QStringLiteral("Подтверждение обновления");

QByteArray manifestFor(const QString &version, const QString &installerUrl, const QString &sig)
{
    return QStringLiteral("<update %1><description lang=\"ru\">Новые модели</description>"
                          "<install><linux><source version=\"0\" revision=\"9\" sig=\"%2\">%3"
                          "</source></linux></install></update>")
        .arg(version, sig, installerUrl)
        .toUtf8();
}
} // namespace

class TestUpdateProgram : public QObject
{
    Q_OBJECT
private:
    QString closedPortUrl()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        return QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
    }

    void startProgram(const QString &updateUrl)
    {
        QSettings s(m_env.configHome() + QStringLiteral("/dornvik/kalvor.conf"),
                    QSettings::IniFormat);
        s.setValue(QStringLiteral("rates/url"), closedPortUrl());
        s.setValue(QStringLiteral("rates/timeout"), 500);
        s.setValue(QStringLiteral("update/url"), updateUrl);
        s.sync();

        QProcessEnvironment env = m_env.processEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("QT_QUICK_BACKEND"));
        m_program.setProcessEnvironment(env);
        m_program.setWorkingDirectory(m_env.path());
        m_program.start(qEnvironmentVariable("KALVOR_PROGRAM_DIR") + QStringLiteral("/kalvor"),
                        QStringList());
    }

    quint32 waitForWindow(const QString &name, int timeout)
    {
        quint32 window = 0;
        QElapsedTimer clock;
        clock.start();
        while (!window && clock.elapsed() < timeout && m_program.state() == QProcess::Running) {
            QTest::qWait(20);
            window = X11Windows::findViewable(name);
        }
        return window;
    }

    // Presses Return in a message box (its default button is Yes) and waits for it to go. The
    // key goes to the focus, not to a window: the box is gone by the key's release, and a
    // release that never arrives would leave the key repeating.
    bool pressReturn(quint32 window)
    {
        // Qt hands a key to its focus window, so the box takes the focus first.
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("windowfocus"), QString::number(window)});
        QTest::qWait(100);
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("key"), QStringLiteral("Return")});
        return QTest::qWaitFor(
            [window] {
                for (const X11Windows::Window &w : X11Windows::topLevel()) {
                    if (w.id == window && w.viewable)
                        return false;
                }
                return true;
            },
            3000);
    }

    void closeProgram()
    {
        const quint32 window = X11Windows::findViewable(mainTitle);
        QVERIFY(window);
        // A close request that arrives soon after start-up is now and then ignored (the bare
        // start-up program does the same): ask again, as a user would click again.
        for (int attempt = 0; attempt < 20 && m_program.state() != QProcess::NotRunning;
             ++attempt) {
            QVERIFY(X11Windows::requestClose(window));
            m_program.waitForFinished(750);
        }
        QCOMPARE(m_program.state(), QProcess::NotRunning);
        QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_program.exitCode(), 0);
    }

private slots:
    void initTestCase()
    {
        if (!X11Windows::available())
            QSKIP("needs an X display (the test command runs under xvfb-run)");
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("needs xdotool");
        QVERIFY(sodium_init() >= 0);
    }

    void cleanup()
    {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished(5000);
        }
        m_server.reset();
        m_env.clearOpenedFiles();
    }

    void newVersionIsAskedShownAndRefusedWithoutTheMakersSignature()
    {
        // Signed, but with a key of this test: the program trusts only the maker's own key.
        QByteArray pub(crypto_sign_PUBLICKEYBYTES, 0);
        QByteArray sec(crypto_sign_SECRETKEYBYTES, 0);
        crypto_sign_keypair(reinterpret_cast<unsigned char *>(pub.data()),
                            reinterpret_cast<unsigned char *>(sec.data()));
        const QByteArray installer(512 * 1024, 'k');
        QByteArray sig(crypto_sign_BYTES, 0);
        crypto_sign_detached(reinterpret_cast<unsigned char *>(sig.data()), nullptr,
                             reinterpret_cast<const unsigned char *>(installer.constData()),
                             quint64(installer.size()),
                             reinterpret_cast<const unsigned char *>(sec.constData()));
        TestHttpServer::Response slow;
        slow.body = installer;
        slow.chunks = 10;
        slow.chunkDelayMs = 100;
        m_server.setResponse(QStringLiteral("/files/kalvor-0.9.3.run"), slow);
        m_server.setBody(manifestPath,
                         manifestFor(QStringLiteral("version=\"0\" revision=\"9\" build=\"3\""),
                                     m_server.url(QStringLiteral("/files/kalvor-0.9.3.run")),
                                     QString::fromLatin1(sig.toBase64())));
        startProgram(m_server.url(manifestPath));
        QVERIFY(m_program.waitForStarted());

        // Asked over the running window, after the splash screen has gone.
        const quint32 question = waitForWindow(newVersionTitle, 30000);
        QVERIFY2(question, "no question about the new version");
        QVERIFY(X11Windows::findViewable(mainTitle));
        QVERIFY(!X11Windows::findViewable(QStringLiteral("kalvor")));
        QVERIFY(pressReturn(question));

        // The download's progress dialog (named after the program) while the installer arrives.
        QVERIFY2(waitForWindow(QStringLiteral("kalvor"), 5000), "no progress dialog");
        const quint32 confirm = waitForWindow(confirmTitle, 10000);
        QVERIFY2(confirm, "no confirmation question");
        QVERIFY(!X11Windows::findViewable(QStringLiteral("kalvor")));
        QCOMPARE(m_server.requestedTargets(),
                 (QStringList{manifestPath, QStringLiteral("/files/kalvor-0.9.3.run")}));
        QVERIFY(pressReturn(confirm));

        // Nothing starts, and the program runs on.
        QTest::qWait(500);
        QCOMPARE(m_program.state(), QProcess::Running);
        QVERIFY(m_env.openedFiles().isEmpty());
        QVERIFY(!X11Windows::findViewable(confirmTitle));
        closeProgram();
    }

    void nothingToUpdateChangesNothingVisible_data()
    {
        QTest::addColumn<QString>("manifest");
        QTest::addColumn<bool>("serverRuns");
        QTest::newRow("same version")
            << "<update version=\"0\" revision=\"9\" build=\"0\"/>" << true;
        QTest::newRow("broken manifest") << "<update version=\"1\"><install>" << true;
        QTest::newRow("no server") << QString() << false;
    }

    void nothingToUpdateChangesNothingVisible()
    {
        QFETCH(QString, manifest);
        QFETCH(bool, serverRuns);
        m_server.setBody(manifestPath, manifest.toUtf8());
        startProgram(serverRuns ? m_server.url(manifestPath) : closedPortUrl() + manifestPath);
        QVERIFY(m_program.waitForStarted());
        QVERIFY(waitForWindow(mainTitle, 30000));
        QTRY_VERIFY_WITH_TIMEOUT(!X11Windows::findViewable(QStringLiteral("kalvor")), 30000);
        if (serverRuns)
            QTRY_COMPARE_WITH_TIMEOUT(m_server.requestedTargets(), QStringList{manifestPath},
                                      10000);
        QTest::qWait(700);

        QStringList others;
        for (const X11Windows::Window &w : X11Windows::topLevel()) {
            if (w.viewable && w.name != mainTitle)
                others << w.name;
        }
        QVERIFY2(others.isEmpty(), qPrintable(others.join(QStringLiteral(", "))));
        QCOMPARE(m_program.state(), QProcess::Running);
        closeProgram();
    }

private:
    TestEnvironment m_env;
    TestHttpServer m_server;
    QProcess m_program;
};

QTEST_GUILESS_MAIN(TestUpdateProgram)
#include "tst_updateprogram.moc"
