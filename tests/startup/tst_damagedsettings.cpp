// The real start-up routine with a settings file that the settings store cannot decode.
#include "kalvorversion.h"
#include "testenvironment.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QtTest>

class TestDamagedSettings : public QObject
{
    Q_OBJECT
private slots:
    void unreadableSettingsAreSetAside()
    {
        TestEnvironment env;
        const QString file = env.configHome() + QStringLiteral("/dornvik/kalvor.conf");
        QVERIFY(QDir().mkpath(env.configHome() + QStringLiteral("/dornvik")));
        // A list of 1.7 billion entries in the store's binary form: its first read threw out
        // of the start-up and ended the program.
        const QByteArray damaged = "[update]\nurl=@Variant(\\0\\0\\0\\te\\0%\\x8b\\x1f)\n"
                                   "[rates]\nurl=http://127.0.0.1:9\ntimeout=300\n";
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(damaged);
        }
        QProcess probe;
        probe.setProcessEnvironment(env.processEnvironment());
        probe.start(qEnvironmentVariable("KALVOR_STARTUP_PROBE"),
                    {qEnvironmentVariable("KALVOR_PROBE_SCENE")});
        QVERIFY(probe.waitForFinished(30000));
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 0);

        // Started with the defaults (the built-in rates), the damaged bytes kept beside.
        QSettings settings(file, QSettings::IniFormat);
        QCOMPARE(settings.value(QStringLiteral("probe/title")).toString(),
                 QStringLiteral("KALVOR v" KALVOR_VERSION));
        QFile aside(file + QStringLiteral(".damaged"));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), damaged);
    }
};

QTEST_GUILESS_MAIN(TestDamagedSettings)
#include "tst_damagedsettings.moc"
