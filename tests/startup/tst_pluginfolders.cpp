// The real start-up routine, started from a folder that holds a planted Qt plug-in.
#include "testenvironment.h"

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QtTest>

class TestPluginFolders : public QObject
{
    Q_OBJECT
private slots:
    void pluginsAreLookedUpBesideTheProgramOnly_data()
    {
        QTest::addColumn<bool>("named"); // the plug-in's folder given in QT_PLUGIN_PATH
        QTest::addColumn<bool>("loaded");
        QTest::newRow("in the working directory's plugins/") << false << false;
        // The same plug-in is loaded when the framework is told where it is: the mark works.
        QTest::newRow("named by QT_PLUGIN_PATH") << true << true;
    }

    void pluginsAreLookedUpBesideTheProgramOnly()
    {
        QFETCH(bool, named);
        QFETCH(bool, loaded);
        TestEnvironment env;
        {
            // No server answers: the start-up goes quickly through its rates and update steps.
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost);
            const QString closed = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
            QSettings s(env.configHome() + QStringLiteral("/dornvik/kalvor.conf"),
                        QSettings::IniFormat);
            s.setValue(QStringLiteral("rates/url"), closed);
            s.setValue(QStringLiteral("rates/timeout"), 300);
            s.setValue(QStringLiteral("update/url"), closed + QStringLiteral("/kalvor.xml"));
        }
        const QString work = env.path() + QStringLiteral("/work");
        const QString plugins = work + QStringLiteral("/plugins");
        QVERIFY(QDir().mkpath(plugins + QStringLiteral("/imageformats")));
        QVERIFY(QFile::copy(qEnvironmentVariable("KALVOR_PLANTED_PLUGIN"),
                            plugins + QStringLiteral("/imageformats/libplanted.so")));

        QProcess program;
        QProcessEnvironment environment = env.processEnvironment();
        if (named)
            environment.insert(QStringLiteral("QT_PLUGIN_PATH"), plugins);
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(work);
        program.start(qEnvironmentVariable("KALVOR_STARTUP_PROBE"),
                      {qEnvironmentVariable("KALVOR_PROBE_SCENE")});
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(QFile::exists(work + QStringLiteral("/planted-plugin-ran")), loaded);
    }
};

QTEST_GUILESS_MAIN(TestPluginFolders)
#include "tst_pluginfolders.moc"
