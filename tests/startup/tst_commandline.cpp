// The command line as the program reads it: the help and the version without a display, the
// first file opened whatever its name, the others named, and the manual page saying the same.
#include "kalvorversion.h"
#include "refusedport.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QtTest>

namespace {

// Makes every run of blanks and line breaks one space and trims the ends, so that a sentence
// wrapped at different widths in the help and in the manual page compares equal.
QString collapsed(QString text)
{
    return text.simplified();
}

// The manual page's text with its markup taken out: the roman-italic macros join their
// arguments, the others keep their words apart.
QString manualText()
{
    // Needs KALVOR_SOURCE_DIR to name the source tree. A page that cannot be opened gives a null
    // string, which the caller has to check before it searches the text.
    QFile page(qEnvironmentVariable("KALVOR_SOURCE_DIR") + QStringLiteral("/packaging/kalvor.1"));
    if (!page.open(QIODevice::ReadOnly))
        return QString();
    QStringList words;
    for (QString line : QString::fromUtf8(page.readAll()).split(QLatin1Char('\n'))) {
        // roff writes an option's hyphen as "\-"; without this step "\-\-help" in the page would
        // not match "--help" in the help.
        line.replace(QLatin1String("\\-"), QLatin1String("-"));
        if (!line.startsWith(QLatin1Char('.'))) {
            words << line;
            continue;
        }
        // A macro that stands alone on its line has no words to give and is passed over.
        const int blank = line.indexOf(QLatin1Char(' '));
        if (blank < 0)
            continue;
        const QString macro = line.left(blank);
        // arguments, a quoted one as one
        QStringList arguments;
        // The first group takes a quoted argument without its quotes, the second a run without
        // blanks: "a b" c gives two arguments, a b and c.
        static const QRegularExpression argument(QStringLiteral("\"([^\"]*)\"|(\\S+)"));
        auto it = argument.globalMatch(line.mid(blank + 1));
        while (it.hasNext()) {
            const auto m = it.next();
            arguments << (m.captured(1).isNull() ? m.captured(2) : m.captured(1));
        }
        // With its dot, a macro such as .BR is three characters long and joins its arguments: .BR
        // kalvor (1) gives "kalvor(1)". The shorter .B and .I keep the blanks, and .TH is excepted
        // because its length is the same.
        const bool alternating = macro.size() == 3 && macro != QLatin1String(".TH");
        words << arguments.join(alternating ? QString() : QStringLiteral(" "));
    }
    return collapsed(words.join(QLatin1Char(' ')));
}

} // namespace

// Each test runs a child process in the one temporary home. The probe's scene reports through the
// settings file there, under "probe/", and the tests read it back after the child has ended.
class TestCommandLine : public QObject
{
    Q_OBJECT
private:
    // The program itself, on no display at all: the GUI would fail to start.
    QByteArray runWithoutDisplay(const QStringList &arguments, int *exitCode)
    {
        QProcess program;
        QProcessEnvironment env = m_env.processEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // Set explicitly because an offscreen platform would start without a display, and the test
        // would then pass even if the GUI came up before the help was printed.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program.setProcessEnvironment(env);
        program.start(qEnvironmentVariable("KALVOR_PROGRAM_DIR") + QStringLiteral("/kalvor"),
                      arguments);
        // A failed start or a timeout leaves *exitCode as the caller set it, which is why the
        // callers begin with -2. A crash gives -1, so neither can pass for the expected 0.
        if (!program.waitForFinished(30000))
            return "(did not end)";
        *exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
        return program.readAllStandardOutput();
    }

    // The start-up routine with a window that records what it is asked to do.
    int startProbe(const QStringList &arguments, QByteArray *errors = nullptr)
    {
        QProcess probe;
        probe.setProcessEnvironment(m_env.processEnvironment());
        // File names on the command line are relative, and the expected paths are built from this
        // same folder.
        probe.setWorkingDirectory(m_env.path());
        // The scene must come first: the probe takes its first argument for itself and hands on
        // the rest as the program's command line.
        probe.start(qEnvironmentVariable("KALVOR_STARTUP_PROBE"),
                    QStringList{qEnvironmentVariable("KALVOR_PROBE_SCENE")} + arguments);
        if (!probe.waitForFinished(30000))
            return -1;
        if (errors)
            *errors = probe.readAllStandardError();
        return probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1;
    }

    // Each call opens the file anew, and the caller deletes the object. One opened before a probe
    // run should be gone by then, so that its changes are on disk.
    QSettings *settings()
    {
        return new QSettings(m_env.configHome() + QStringLiteral("/dornvik/kalvor.conf"),
                             QSettings::IniFormat, this);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(m_env.configHome() + QStringLiteral("/dornvik")));
        QSettings s(m_env.configHome() + QStringLiteral("/dornvik/kalvor.conf"),
                    QSettings::IniFormat);
        // Both addresses lead to the refused port, so the start-up's requests depend on no outside
        // server.
        s.setValue(QStringLiteral("rates/url"), m_refused.url());
        s.setValue(QStringLiteral("update/url"), m_refused.url());
    }

    void helpAndVersionNeedNoDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("start");
        // An expected text that ends in a line break pins the whole first line; the others pin
        // only its beginning.
        QTest::newRow("--help") << QStringList{"--help"} << "Usage: kalvor [options] [file...]\n";
        QTest::newRow("-h with a file") << QStringList{"a.epr", "-h"} << "Usage: kalvor";
        QTest::newRow("--version") << QStringList{"--version"} << "kalvor " KALVOR_VERSION "\n";
        QTest::newRow("-v") << QStringList{"-v"} << "kalvor " KALVOR_VERSION "\n";
    }

    void helpAndVersionNeedNoDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, start);
        int exitCode = -2;
        const QString output = QString::fromLocal8Bit(runWithoutDisplay(arguments, &exitCode));
        QCOMPARE(exitCode, 0);
        QVERIFY2(output.startsWith(start), qPrintable(output));
    }

    // Every line of the help, usage, options and arguments, stands in the manual page.
    void manualPageSaysWhatTheHelpSays()
    {
        int exitCode = -2;
        const QString help = QString::fromLocal8Bit(runWithoutDisplay({"--help"}, &exitCode));
        QCOMPARE(exitCode, 0);
        const QString manual = manualText();
        QVERIFY(!manual.isEmpty());

        // entries: an option's names or an argument, then its words, which may wrap
        QStringList entries;
        // Two blanks of indent open an entry and deeper indent continues the last one. Headings
        // and empty lines match no branch and are dropped.
        for (const QString &line : help.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("Usage: "))) {
                entries << line.mid(7);
            } else if (line.startsWith(QLatin1String("  ")) && line.at(2) != QLatin1Char(' ')) {
                entries << line;
            } else if (line.startsWith(QLatin1String("    ")) && !entries.isEmpty()) {
                entries.last() += QLatin1Char(' ') + line;
            }
        }
        // Guards the loop above, which would otherwise pass with entries it failed to recognise. A
        // new option changes this number and needs its lines in the manual page.
        QCOMPARE(entries.size(), 4); // usage, two options, the file
        for (const QString &entry : entries)
            QVERIFY2(manual.contains(collapsed(entry)),
                     qPrintable(collapsed(entry) + "\nnot in the manual page:\n" + manual));
    }

    // The first file goes to the window's open, as the open dialog's choice would; the status
    // line names the others.
    void firstFileOpensTheOthersAreNamed_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("message");
        QTest::newRow("a name without suffix") << QStringList{"дом"} << "дом"
                                               << "";
        QTest::newRow("a text file") << QStringList{"notes.txt"} << "notes.txt"
                                     << "";
        // The framework takes -style and its value out of the arguments, so "Fusion" must not be
        // taken for the first file.
        QTest::newRow("a file after the framework's option")
            << QStringList{"-style", "Fusion", "a.epr"} << "a.epr"
            << "";
        QTest::newRow("two files") << QStringList{"a.epr", "/p/b.epr"} << "a.epr"
                                   << "Открыт только первый файл; не открыты: b.epr (20)";
        // Four files stay unopened: three are named and the fourth is only counted.
        QTest::newRow("five files")
            << QStringList{"a.epr", "b.epr", "c", "d.epr", "e.epr"} << "a.epr"
            << "Открыт только первый файл; не открыты: b.epr, c, d.epr и еще 1 (20)";
        QTest::newRow("a file named like an option, after --")
            << QStringList{"--", "-x.epr"} << "-x.epr"
            << "";
        QTest::newRow("no file") << QStringList{} << ""
                                 << "";
    }

    void firstFileOpensTheOthersAreNamed()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, opened);
        QFETCH(QString, message);
        {
            // Clears what the previous row's run reported, so that an old result cannot pass for a
            // new one. The block ends before the probe starts, which writes the removal to disk.
            QScopedPointer<QSettings> s(settings());
            s->remove(QStringLiteral("probe"));
        }
        QCOMPARE(startProbe(arguments), 0);
        QScopedPointer<QSettings> s(settings());
        // An empty name needs its own case: absoluteFilePath would turn it into the folder's path.
        QCOMPARE(s->value(QStringLiteral("probe/opened")).toString(),
                 opened.isEmpty() ? QString() : QDir(m_env.path()).absoluteFilePath(opened));
        QCOMPARE(s->value(QStringLiteral("probe/message")).toString(), message);
        QCOMPARE(s->value(QStringLiteral("probe/title")).toString(),
                 QStringLiteral("KALVOR v" KALVOR_VERSION));
    }

    void unknownOptionEndsWithAMessage()
    {
        QByteArray errors;
        // The 1 is the program's own exit code; startProbe reports a crash or a timeout as -1.
        QCOMPARE(startProbe({"--no-such-option", "a.epr"}, &errors), 1);
        QVERIFY2(errors.contains("no-such-option"), errors.constData());
    }

private:
    TestEnvironment m_env;
    RefusedPort m_refused;
};

// The test process creates no GUI application; windows belong to the children alone.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
