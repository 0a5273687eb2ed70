// The real start-up routine with settings and rate-cache files that hold what the program never
// writes: values whose decoding needs a GUI application (a picture, a cursor), crashes (a pen)
// or allocates without bound. The store is set aside before any of it is decoded.
#include "kalvorversion.h"
#include "refusedport.h"
#include "testenvironment.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QtTest>

namespace {
// QSettings writes a value that has no plain text form as @Variant( with the serialized bytes. The
// doubled backslashes put escapes such as \0 into the file, and the INI reader turns them into
// bytes.
const QByteArray pixmap = "@Variant(\\0\\0\\0\\x41\\0\\0\\0\\0)";
// A pen as the store's stream version numbers it, with a style past the known ones.
const QByteArray pen = "@Variant(\\0\\0\\0M\\0\\xff\\xff\\xff\\xff\\0\\0\\0\\0\\x1\\x1)";
} // namespace

// Each test writes a store byte by byte, runs the start-up in a child process, then compares the
// results under "probe/" and the file left beside the store with the suffix ".damaged".
class TestDamagedSettings : public QObject
{
    Q_OBJECT
private:
    QString settingsFile() const
    {
        return m_env.configHome() + QStringLiteral("/dornvik/kalvor.conf");
    }
    // The rate cache is a store of its own, outside the settings' folder, and is set aside
    // independently of the settings.
    QString cacheFile() const { return m_env.configHome() + QStringLiteral("/Quorlant.conf"); }

    // Also removes the copy an earlier row left, so that a ".damaged" file found later comes from
    // this run. A failed check leaves only this helper; the calling test goes on, marked as
    // failed.
    static void write(const QString &path, const QByteArray &content)
    {
        QFile::remove(path);
        QFile::remove(path + QStringLiteral(".damaged"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(content), qint64(content.size()));
    }

    // The placeholder tells a file that cannot be opened from an empty one when a comparison
    // fails.
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }

    // Runs the start-up routine to its end; what the window was handed is in the settings.
    void start()
    {
        QProcess probe;
        probe.setProcessEnvironment(m_env.processEnvironment());
        // The child's warnings appear in the test's own output, which helps to explain a failed
        // exit code.
        probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        probe.start(qEnvironmentVariable("KALVOR_STARTUP_PROBE"),
                    {qEnvironmentVariable("KALVOR_PROBE_SCENE")});
        QVERIFY(probe.waitForFinished(30000));
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 0);
    }

    // Ends inside the [update] section, so an entry without a header of its own, such as "x=...",
    // becomes update/x.
    QByteArray noNetwork() const
    {
        return "[rates]\nurl=" + m_refused.url().toUtf8() +
               "\ntimeout=300\n[update]\nurl=" + m_refused.url().toUtf8() + "\n";
    }

private slots:
    // Runs before every row. Without a cache the rates are the built-in ones unless the test
    // writes its own, and the folder must exist because QFile does not create it.
    void init()
    {
        QVERIFY(QDir().mkpath(m_env.configHome() + QStringLiteral("/dornvik")));
        QFile::remove(cacheFile());
        QFile::remove(cacheFile() + QStringLiteral(".damaged"));
    }

    void settingsOfTypesNeverWrittenAreSetAside_data()
    {
        QTest::addColumn<QByteArray>("entry");
        // "QPixmap: Must construct a QGuiApplication before a QPixmap", at every start
        QTest::newRow("picture") << "[seller]\nlogo=" + pixmap;
        QTest::newRow("cursor") << QByteArray("x=@Variant(\\0\\0\\0J\\0\\0\\0)");
        QTest::newRow("polygon") << QByteArray("x=@Variant(\\0\\0\\0G\\0\\0\\0\\0\\x1)");
        QTest::newRow("pen") << "x=" + pen;
        QTest::newRow("quoted") << "x=\"" + pixmap + "\"";
        // The value is the second element of a list, so looking at the start of the whole entry
        // would not find it.
        QTest::newRow("in a list") << "[project]\nclient=a, " + pixmap;
        // \x40 is the escaped at sign, and mid(1) drops the literal one: the value starts with "@"
        // only after unescaping.
        QTest::newRow("escaped at sign") << "x=\\x40" + pixmap.mid(1);
        // The INI reader drops the quotes and the blanks after a closing one, so the two pieces
        // become "@Variant(" only once parsed; a search of the raw bytes would miss it.
        QTest::newRow("split by quotes")
            << QByteArray("x=\"@Var\"  iant(\\0\\0\\0\\x41\\0\\0\\0\\0)");
        QTest::newRow("date-time form") << QByteArray("x=@DateTime(\\0\\0\\0\\x41\\0\\0\\0\\0)");
        // a list of 1.7 billion entries: its first read threw out of the start-up
        QTest::newRow("absurd count")
            << QByteArray("[update]\nurl=@Variant(\\0\\0\\0\\te\\0%\\x8b\\x1f)");
        QTest::newRow("text longer than the file")
            << QByteArray("x=@Variant(\\0\\0\\0\\n\\x7f\\xff\\xff\\xfe)");
    }

    void settingsOfTypesNeverWrittenAreSetAside()
    {
        QFETCH(QByteArray, entry);
        // The sound entries in front go aside with the bad one: the whole file is compared with
        // its copy below.
        const QByteArray damaged = noNetwork() + entry + "\n";
        write(settingsFile(), damaged);
        start();

        // Started with the defaults (the built-in rates), the damaged bytes kept beside.
        QSettings settings(settingsFile(), QSettings::IniFormat);
        QCOMPARE(settings.value(QStringLiteral("probe/title")).toString(),
                 QStringLiteral("KALVOR v" KALVOR_VERSION));
        // The built-in 58 with the 2 % surcharge: 58 x 1.02 = 59.16.
        QCOMPARE(settings.value(QStringLiteral("probe/eur")).toDouble(), 59.16);
        QCOMPARE(read(settingsFile() + QStringLiteral(".damaged")), damaged);
    }

    void rateCacheOfTypesNeverWrittenIsSetAside_data()
    {
        QTest::addColumn<QByteArray>("entry");
        // Gives the second quote the value that the test's base text leaves out.
        QTest::newRow("pen as a quote's value") << "[quot]\n2\\value=" + pen;
        QTest::newRow("picture as the date") << "[General]\ndate=" + pixmap;
    }

    void rateCacheOfTypesNeverWrittenIsSetAside()
    {
        QFETCH(QByteArray, entry);
        write(settingsFile(), noNetwork());
        // The first quote is complete and sound. Were it still used, the dollar would come out as
        // 79.80; the 48.96 expected below shows that one bad entry discards the whole cache.
        const QByteArray damaged = "[quot]\n1\\numCode=840\n1\\nominal=1\n1\\value=78.2343\n"
                                   "2\\numCode=978\n2\\nominal=1\nsize=2\n" +
                                   entry + "\n";
        write(cacheFile(), damaged);
        start();

        QSettings settings(settingsFile(), QSettings::IniFormat);
        QCOMPARE(settings.value(QStringLiteral("probe/eur")).toDouble(), 59.16);
        QCOMPARE(settings.value(QStringLiteral("probe/usd")).toDouble(), 48.96);
        QCOMPARE(read(cacheFile() + QStringLiteral(".damaged")), damaged);
        // The store is moved, not copied, and with the rates refused nothing writes a new one.
        QVERIFY(!QFile::exists(cacheFile()));
    }

    // What the program writes itself stays where it is, binary forms included.
    void storesOfTheTypesWrittenAreKept()
    {
        {
            write(settingsFile(), noNetwork());
            QSettings s(settingsFile(), QSettings::IniFormat);
            // QSettings doubles a leading "@" in plain text, so such a name must not be mistaken
            // for a coded value.
            s.setValue(QStringLiteral("project/client"), QStringLiteral("@Ирина, \"Дом\""));
            s.setValue(QStringLiteral("project/phone"),
                       QString(QStringLiteral("a") + QChar() + QStringLiteral("b")));
            s.setValue(QStringLiteral("project/number"), 41);
            s.setValue(QStringLiteral("currency"), 1.0);
            s.setValue(QStringLiteral("projects/recent"), QStringList{"/p/a,b.epr", "@x"});
            s.setValue(QStringLiteral("projects/none"), QStringList());
        }
        {
            // the binary forms of the types the program writes, as the store would write them
            QFile f(settingsFile());
            // Appended only after the block above has closed its QSettings, which would otherwise
            // write its entries after these bytes.
            QVERIFY(f.open(QIODevice::Append));
            f.write("[binary]\n"
                    "bool=@Variant(\\0\\0\\0\\x1\\x1)\n"
                    "int=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n"
                    "double=@Variant(\\0\\0\\0\\x6?\\xf8\\0\\0\\0\\0\\0\\0)\n"
                    "text=@Variant(\\0\\0\\0\\n\\0\\0\\0\\x4\\0\\x61\\0\\x62)\n"
                    "none=@Variant(\\0\\0\\0\\n\\xff\\xff\\xff\\xff)\n"
                    "date=@Variant(\\0\\0\\0\\xe\\0%\\x8e\\xe2)\n");
        }
        const QByteArray cache = "[General]\ndate=@Variant(\\0\\0\\0\\xe\\0%\\x8e\\xe2)\n"
                                 "[quot]\n1\\numCode=840\n1\\nominal=1\n1\\value=78.2343\n"
                                 "2\\numCode=978\n2\\nominal=1\n2\\value=91.9876\nsize=2\n";
        write(cacheFile(), cache);
        start();

        QVERIFY(!QFile::exists(settingsFile() + QStringLiteral(".damaged")));
        // Equal bytes show that the cache was read without being rewritten.
        QCOMPARE(read(cacheFile()), cache);
        QSettings s(settingsFile(), QSettings::IniFormat);
        QCOMPARE(s.value(QStringLiteral("project/client")).toString(),
                 QStringLiteral("@Ирина, \"Дом\""));
        QCOMPARE(s.value(QStringLiteral("project/number")).toInt(), 41);
        QCOMPARE(s.value(QStringLiteral("projects/recent")).toStringList(),
                 (QStringList{"/p/a,b.epr", "@x"}));
        // The probe saves its results into this same file, so these entries have also come through
        // a rewrite by the child.
        QCOMPARE(s.value(QStringLiteral("binary/bool")), QVariant(true));
        QCOMPARE(s.value(QStringLiteral("binary/int")), QVariant(5));
        QCOMPARE(s.value(QStringLiteral("binary/double")), QVariant(1.5));
        QCOMPARE(s.value(QStringLiteral("binary/text")), QVariant(QStringLiteral("ab")));
        QCOMPARE(s.value(QStringLiteral("binary/none")).userType(), int(QMetaType::QString));
        QCOMPARE(s.value(QStringLiteral("binary/date")), QVariant(QDate(2027, 1, 4)));
        // the cached rates, with the surcharge
        QCOMPARE(s.value(QStringLiteral("probe/eur")).toDouble(), 93.83);
        // 78.2343 x 1.02 = 79.798986, rounded to 79.80; the euro's 91.9876 gives 93.827352, hence
        // 93.83.
        QCOMPARE(s.value(QStringLiteral("probe/usd")).toDouble(), 79.8);
    }

private:
    TestEnvironment m_env;
    RefusedPort m_refused;
};

QTEST_GUILESS_MAIN(TestDamagedSettings)
#include "tst_damagedsettings.moc"
