// The real program against a local update server, watched and answered on the X display as a
// user would.
#include "inflatingserver.h"
#include "kalvorversion.h"
#include "refusedport.h"
#include "testenvironment.h"
#include "testhttpserver.h"
#include "testsigningkey.h"
#include "x11windows.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QtTest>
#include <memory>
#include <sodium.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {
const QString manifestPath = QStringLiteral("/download/kalvor/kalvor.xml");
// The title with no project open. With one, the program appends " - " and the project's name,
// number and file.
const QString mainTitle = QStringLiteral("KALVOR v" KALVOR_VERSION);
const QString newVersionTitle = QStringLiteral("Обнаружена новая версия программы");
const QString confirmTitle = QStringLiteral("Подтверждение обновления");

// Builds a manifest with one Linux installer. The version argument is a run of XML attributes put
// into the tag as it stands, such as the constant announced below. The description is escaped, so
// markup in it reaches the program as text and not as elements of the manifest.
QByteArray manifestFor(const QString &version, const QString &installerUrl, const QString &sig,
                       const QString &description = QStringLiteral("Новые модели"))
{
    return QStringLiteral("<update %1><description lang=\"ru\">%4</description>"
                          "<install><linux><source version=\"0\" revision=\"9\" sig=\"%2\">%3"
                          "</source></linux></install></update>")
        .arg(version, sig, installerUrl, description.toHtmlEscaped())
        .toUtf8();
}

// Version 0.9.3 in attributes; a signature matches it only when signFor() was given "0.9.3".
const QString announced = QStringLiteral("version=\"0\" revision=\"9\" build=\"3\"");

// The screen, or where a window lies on it, as xdotool reports them.
QRect screenGeometry(quint32 window = 0)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  window ? QStringList{QStringLiteral("getwindowgeometry"),
                                       QStringLiteral("--shell"), QString::number(window)}
                         : QStringList{QStringLiteral("getdisplaygeometry")});
    // A missing, slow or failing xdotool gives a null rectangle, which the caller's isEmpty()
    // check turns into a test failure.
    if (!xdotool.waitForFinished(5000) || xdotool.exitCode() != 0)
        return QRect();
    const QString out = QString::fromLatin1(xdotool.readAllStandardOutput()).trimmed();
    if (!window) {
        // The output is two numbers such as "1280 1024"; value() yields an empty string, and so 0,
        // for a missing one.
        const QStringList size = out.split(QLatin1Char(' '));
        return QRect(0, 0, size.value(0).toInt(), size.value(1).toInt());
    }
    // With --shell the output is one NAME=number per line, such as X=10 and WIDTH=640. Names that
    // are not needed are stored as well and ignored.
    QHash<QString, int> v;
    for (const QString &line : out.split(QLatin1Char('\n')))
        v.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1).toInt());
    return QRect(v.value("X"), v.value("Y"), v.value("WIDTH"), v.value("HEIGHT"));
}

// The signature the program checks: over the announced version and the file's SHA-256.
QString signFor(const QByteArray &version, const QByteArray &installer)
{
    // The signed message is the version, a line break and 64 lower-case hex digits. The program
    // has to build the same bytes, so a change of separator or letter case here would make good
    // installers look forged.
    return TestSigningKey::sign(
        version + '\n' + QCryptographicHash::hash(installer, QCryptographicHash::Sha256).toHex());
}

} // namespace

// Each test puts a manifest on the local server, writes the settings, starts the program as a
// child process and then follows it by window titles and key presses. The verdict comes from
// outside the program: the requests the server noted, the log of opened files, the windows on the
// display and the exit code.
class TestUpdateProgram : public QObject
{
    Q_OBJECT
private:
    QString closedPortUrl() const { return m_refused.url(); }

    // The program as built (without a key), or the one that trusts the tests' key.
    void startProgram(const QString &updateUrl, bool testKey = false,
                      const QStringList &arguments = QStringList(),
                      const QString &ratesUrl = QString())
    {
        QSettings s(m_env.configHome() + QStringLiteral("/dornvik/kalvor.conf"),
                    QSettings::IniFormat);
        s.setValue(QStringLiteral("rates/url"), ratesUrl.isEmpty() ? closedPortUrl() : ratesUrl);
        s.setValue(QStringLiteral("rates/timeout"), 500);
        s.setValue(QStringLiteral("update/url"), updateUrl);
        // The child must find these values on disk. Since s is still alive when the program is
        // started below, its destructor would write them too late.
        s.sync();

        QProcessEnvironment env = m_env.processEnvironment();
        // The windows have to appear on the X display being watched, even if the test itself was
        // started with another Qt platform or Qt Quick backend in its environment.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("QT_QUICK_BACKEND"));
        m_program.setProcessEnvironment(env);
        m_program.setWorkingDirectory(m_env.path());
        // The first variable holds the path of a program, the second just the folder that contains
        // it.
        m_program.start(testKey ? qEnvironmentVariable("KALVOR_TESTKEY_PROGRAM")
                                : qEnvironmentVariable("KALVOR_PROGRAM_DIR") +
                                      QStringLiteral("/kalvor"),
                        arguments);
    }

    // Returns 0 on a timeout and also as soon as the program stops running, so a crash fails the
    // test at once instead of after, say, 30 seconds.
    quint32 waitForWindow(const QString &name, int timeout)
    {
        quint32 window = 0;
        QElapsedTimer clock;
        clock.start();
        while (!window && clock.elapsed() < timeout && m_program.state() == QProcess::Running) {
            // Waits with the event loop running, because the HTTP server lives in this process and
            // could not answer the program during a plain sleep.
            QTest::qWait(20);
            window = X11Windows::findViewable(name);
        }
        return window;
    }

    // Presses a key in a box (Return takes its default button, Yes; Escape says No) and waits
    // for it to go. The key goes to the focus, not to a window: the box is gone by the key's
    // release, and a release that never arrives would leave the key repeating.
    bool pressKey(quint32 window, const QString &key = QStringLiteral("Return"))
    {
        // Qt hands a key to its focus window, so the box takes the focus first.
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("windowfocus"), QString::number(window)});
        // The focus changes some time after xdotool returns. A miss only warns: the key is sent
        // anyway, and whether the box goes away decides the result.
        if (!QTest::qWaitFor([window] { return X11Windows::inputFocus() == window; }, 10000))
            qWarning("the box did not take the keyboard");
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), key});
        // A destroyed box is missing from the list and a hidden one is listed as not viewable;
        // both count as gone. Another box with the same title has a different id and does not
        // disturb the check.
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

    QStringList downloadFolders() const
    {
        // Files and hidden entries are included, so a leftover of whatever kind shows up in a
        // comparison.
        return QDir(m_env.tempPath())
            .entryList({QStringLiteral("kalvor-update-*")}, QDir::AllEntries | QDir::Hidden);
    }

    void closeProgram(const QString &title = mainTitle)
    {
        const quint32 window = X11Windows::findViewable(title);
        // A failed check leaves this method but not the test that called it, which is why the
        // tests call it as their last step.
        QVERIFY(window);
        // A close request that arrives soon after start-up is now and then ignored (the bare
        // start-up program does the same): ask again, as a user would click again.
        for (int attempt = 0; attempt < 20 && m_program.state() != QProcess::NotRunning;
             ++attempt) {
            QVERIFY(X11Windows::requestClose(window));
            // At most 20 rounds of 750 ms, so a program that refuses to close is given up after
            // about 15 seconds.
            m_program.waitForFinished(750);
        }
        QCOMPARE(m_program.state(), QProcess::NotRunning);
        // A crash also ends the program, so how it ended is checked separately from the fact that
        // it did.
        QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_program.exitCode(), 0);
    }

private slots:
    void initTestCase()
    {
        // Skipping here skips every test of the class.
        if (!X11Windows::available())
            QSKIP("needs an X display (the test command runs under xvfb-run)");
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("needs xdotool");
        // A second initialisation returns 1, which is fine; only a negative value is a failure.
        // The tests sign with libsodium in this process.
        QVERIFY(sodium_init() >= 0);
    }

    // A tooltip would also fail the check for stray windows in
    // nothingToUpdateChangesNothingVisible().
    void init() { QVERIFY(X11Windows::parkPointer()); }

    void cleanup()
    {
        // A test that failed midway leaves the program running, and QProcess refuses to start a
        // second one until the first has ended.
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished(5000);
        }
        m_server.reset();
        m_env.clearOpenedFiles();
    }

    // The complete good path: the question, the download, the confirmation, the hand-over to the
    // desktop's opener and the program's exit.
    void newVersionIsAskedDownloadedAndStarted()
    {
        const QByteArray installer(512 * 1024, 'k');
        TestHttpServer::Response slow;
        slow.body = installer;
        // Ten pieces 100 ms apart take about a second to arrive, long enough for the 20 ms polling
        // in waitForWindow() to catch the progress dialog.
        slow.chunks = 10;
        slow.chunkDelayMs = 100;
        m_server.setResponse(QStringLiteral("/files/kalvor-0.9.3.run"), slow);
        m_server.setBody(manifestPath,
                         manifestFor(announced,
                                     m_server.url(QStringLiteral("/files/kalvor-0.9.3.run")),
                                     signFor("0.9.3", installer)));
        startProgram(m_server.url(manifestPath), true);
        QVERIFY(m_program.waitForStarted());

        // Asked over the running window, after the splash screen has gone.
        const quint32 question = waitForWindow(newVersionTitle, 30000);
        QVERIFY2(question, "no question about the new version");
        QVERIFY(X11Windows::findViewable(mainTitle));
        QVERIFY(!X11Windows::findViewable(QStringLiteral("kalvor")));
        QVERIFY(pressKey(question));

        // The download's progress dialog (named after the program) while the installer arrives.
        QVERIFY2(waitForWindow(QStringLiteral("kalvor"), 5000), "no progress dialog");
        const quint32 confirm = waitForWindow(confirmTitle, 10000);
        QVERIFY2(confirm, "no confirmation question");
        QVERIFY(!X11Windows::findViewable(QStringLiteral("kalvor")));
        // An exact comparison: the manifest once, then the installer once, with no repeated
        // request in between.
        QCOMPARE(m_server.requestedTargets(),
                 (QStringList{manifestPath, QStringLiteral("/files/kalvor-0.9.3.run")}));
        QVERIFY(pressKey(confirm));

        // Started, and the program makes way for it.
        QVERIFY(m_program.waitForFinished(10000));
        QCOMPARE(m_program.exitCode(), 0);
        // The opener is a process of its own and may write its log after the program has exited,
        // so the log is polled.
        QTRY_COMPARE_WITH_TIMEOUT(m_env.openedFiles().size(), 1, 5000);
        const QFileInfo opened(m_env.openedFiles().first());
        QCOMPARE(opened.fileName(), QStringLiteral("kalvor-0.9.3.run"));
        QVERIFY(opened.path().startsWith(m_env.tempPath() + QStringLiteral("/kalvor-update-")));
    }

    void agreedUpdateThatIsRefusedSaysSo_data()
    {
        QTest::addColumn<QByteArray>("signedVersion"); // "" for no signature
        QTest::addColumn<QString>("cmd");
        QTest::addColumn<bool>("otherBytes");
        // The signature covers the bytes "other" while the server sends 64 KiB of the letter k, so
        // the two digests differ.
        QTest::newRow("bad signature") << QByteArray("0.9.3") << QString() << true;
        // A correctly signed older installer announced as a newer one.
        QTest::newRow("old signature") << QByteArray("0.9.2") << QString() << false;
        QTest::newRow("no signature") << QByteArray() << QString() << false;
        // The signature is good in this row, which leaves the command as the one reason to refuse.
        QTest::newRow("bad command") << QByteArray("0.9.3") << QStringLiteral("%1 /S") << false;
    }

    // Yes to the new version, then the download proves unfit: the program says so, removes
    // it and runs on with the project as it was, without asking to close.
    void agreedUpdateThatIsRefusedSaysSo()
    {
        QFETCH(QByteArray, signedVersion);
        QFETCH(QString, cmd);
        QFETCH(bool, otherBytes);
        const QByteArray installer(64 * 1024, 'k');
        m_server.setBody(QStringLiteral("/files/kalvor-0.9.3.run"), installer);
        QString manifest = QString::fromUtf8(manifestFor(
            announced, m_server.url(QStringLiteral("/files/kalvor-0.9.3.run")),
            signedVersion.isEmpty() ? QString()
                                    : signFor(signedVersion, otherBytes ? "other" : installer)));
        // Removes the attribute as a whole, since an empty signature would be a different case
        // from a missing one.
        if (signedVersion.isEmpty())
            manifest.remove(QStringLiteral(" sig=\"\""));
        // The manifest then contains cmd="%1 /S": arg() does not look again at text it has just
        // inserted, so the "%1" of the command survives.
        if (!cmd.isEmpty())
            manifest.replace(QStringLiteral("<source "),
                             QStringLiteral("<source cmd=\"%1\" ").arg(cmd));
        m_server.setBody(manifestPath, manifest.toUtf8());
        const QString project = m_env.path() + QStringLiteral("/Дача.epr");
        // Compared byte for byte at the end, to show that the refused update left the file alone.
        // The title and number reappear in the window title as "Дача №5 [Дача.epr]".
        const QByteArray projectText =
            "{\"date\": \"2026-12-01T00:00:00\", \"number\": 5, \"signature\": \"KALVOR_V1\", "
            "\"title\": \"Дача\", \"spec\": []}";
        QFile file(project);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(projectText);
        file.close();
        // Taken before the start, so that a folder left by an earlier test is not blamed on this
        // one.
        const QStringList before = downloadFolders();
        startProgram(m_server.url(manifestPath), true, {project});
        QVERIFY(m_program.waitForStarted());

        const quint32 question = waitForWindow(newVersionTitle, 30000);
        QVERIFY2(question, "no question about the new version");
        QVERIFY(pressKey(question));
        const quint32 error = waitForWindow(QStringLiteral("Ошибка обновления"), 10000);
        QVERIFY2(error, "no word about the refused update");
        // In every row the installer is expected to be fetched before the refusal, the rows with
        // no signature or a bad command included.
        QCOMPARE(m_server.requestedTargets(),
                 (QStringList{manifestPath, QStringLiteral("/files/kalvor-0.9.3.run")}));
        QVERIFY(!X11Windows::findViewable(confirmTitle));
        // nothing of the download is left
        QCOMPARE(downloadFolders(), before);
        QVERIFY(pressKey(error));

        QCOMPARE(m_program.state(), QProcess::Running);
        QVERIFY(m_env.openedFiles().isEmpty());
        QVERIFY(X11Windows::findViewable(mainTitle + QStringLiteral(" - Дача №5 [Дача.epr]")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), projectText);
        file.close();
        closeProgram(mainTitle + QStringLiteral(" - Дача №5 [Дача.epr]"));
    }

    // The box of a description of 2,000 line breaks fits the screen: the description scrolls.
    void longDescriptionKeepsTheQuestionOnTheScreen()
    {
        // No installer is put on the server: the test answers No and expects the manifest to be
        // the sole request.
        m_server.setBody(manifestPath,
                         manifestFor(announced, m_server.url(QStringLiteral("/files/k.run")),
                                     signFor("0.9.3", "k"),
                                     QString(2000, QLatin1Char('\n')) + QStringLiteral("Конец")));
        startProgram(m_server.url(manifestPath), true);
        QVERIFY(m_program.waitForStarted());
        const quint32 question = waitForWindow(newVersionTitle, 30000);
        QVERIFY2(question, "no question about the new version");
        const QRect box = screenGeometry(question);
        const QRect screen = screenGeometry();
        // An empty rectangle means that xdotool failed and must not pass as a box that fits. The
        // message gives size and position, for example 640x480+10+20.
        QVERIFY2(!box.isEmpty() && screen.contains(box), qPrintable(QStringLiteral("%1x%2+%3+%4")
                                                                        .arg(box.width())
                                                                        .arg(box.height())
                                                                        .arg(box.x())
                                                                        .arg(box.y())));
        // When the variable names a folder, a picture of the whole screen is kept there for a
        // person to look at; otherwise this step is left out.
        const QString shots = qEnvironmentVariable("KALVOR_UPDATE_SHOTS");
        if (!shots.isEmpty())
            QProcess::execute(QStringLiteral("import"),
                              {QStringLiteral("-window"), QStringLiteral("root"),
                               shots + QStringLiteral("/long-description.png")});
        QVERIFY(pressKey(question, QStringLiteral("Escape")));
        QCOMPARE(m_server.requestedTargets(), QStringList{manifestPath});
        closeProgram();
    }

    void descriptionIsShownAsWrittenNotAsHtml()
    {
        // A picture named by the description: rendered as HTML, the box would read it.
        const QString picture = m_env.path() + QStringLiteral("/planted.png");
        QImage(8, 8, QImage::Format_RGB32).save(picture);
        // The watch starts after the picture has been saved, so that writing it does not count as
        // an opening. IN_NONBLOCK lets the later read return at once when nothing has happened.
        const int watch = inotify_init1(IN_NONBLOCK);
        QVERIFY(watch >= 0);
        QVERIFY(inotify_add_watch(watch, QFile::encodeName(picture).constData(), IN_OPEN) >= 0);

        // manifestFor() escapes these tags, so the manifest stays well-formed and the program gets
        // them back as plain characters to show.
        const QString description =
            QStringLiteral("<h1>Важно</h1><a href=\"%1\">ссылка</a><img src=\"file://%2\">")
                .arg(m_server.url(QStringLiteral("/clicked")), picture);
        m_server.setBody(manifestPath,
                         manifestFor(announced, m_server.url(QStringLiteral("/files/k.run")),
                                     signFor("0.9.3", "k"), description));
        startProgram(m_server.url(manifestPath), true);
        QVERIFY(m_program.waitForStarted());
        const quint32 question = waitForWindow(newVersionTitle, 30000);
        QVERIFY2(question, "no question about the new version");
        // Waits until the box's pixels can be read, so that the check below does not run before
        // there is anything on the screen.
        QVERIFY(
            QTest::qWaitFor([question] { return X11Windows::contentHash(question) != 0; }, 10000));
        const QString shots = qEnvironmentVariable("KALVOR_UPDATE_SHOTS");
        if (!shots.isEmpty())
            QProcess::execute(QStringLiteral("import"),
                              {QStringLiteral("-window"), QString::number(question),
                               shots + QStringLiteral("/update-question.png")});
        char events[4096];
        // With no event the read gives -1; a single opening would give at least the 16 bytes of
        // one inotify event.
        const ssize_t read = ::read(watch, events, sizeof events);
        ::close(watch);
        QVERIFY2(read <= 0, "the box opened the picture the description names");

        // "No": nothing downloaded, nothing opened, the program runs on.
        QVERIFY(pressKey(question, QStringLiteral("Escape")));
        // This also shows that the link's address, /clicked on the same server, was not fetched.
        QCOMPARE(m_server.requestedTargets(), QStringList{manifestPath});
        QVERIFY(m_env.openedFiles().isEmpty());
        closeProgram();
    }

    void nothingToUpdateChangesNothingVisible_data()
    {
        QTest::addColumn<QString>("manifest");
        QTest::addColumn<bool>("serverRuns");
        QTest::addColumn<bool>("testKey");  // the program that trusts the tests' key
        QTest::addColumn<int>("inflating"); // rates and manifest from an InflatingServer mode
        // An announcement of 0.9.3 signed for that version. The rows built on it each change one
        // thing, the program's key, the size or the nesting, so that one thing is what keeps the
        // program quiet.
        const QString newer = QString::fromUtf8(manifestFor(
            announced, QStringLiteral("http://127.0.0.1:9/kalvor.run"), signFor("0.9.3", "k")));
        QTest::newRow("same version")
            << "<update version=\"0\" revision=\"9\" build=\"0\"/>" << true << true << -1;
        QTest::newRow("broken manifest") << "<update version=\"1\"><install>" << true << true << -1;
        QTest::newRow("no server") << QString() << false << true << -1;
        // Without a key nothing could be started: the server is not even asked.
        QTest::newRow("newer version, build without a key") << newer << true << false << -1;
        // A newer version, were it not 2 MiB long.
        QString padded = newer;
        // The filler is ASCII, so its 2,097,152 characters are as many bytes in UTF-8.
        padded.replace(QStringLiteral("Новые модели"), QString(2 * 1024 * 1024, 'x'));
        QTest::newRow("manifest of 2 MiB") << padded << true << true << -1;
        // The tags are not escaped here, so they are real nested elements. They add 280,000 bytes,
        // far below the 2 MiB of the row above: the depth is tested, not the size.
        QTest::newRow("manifest nested 40,000 deep")
            << QString(newer).replace(QStringLiteral("Новые модели"),
                                      QStringLiteral("<a>").repeated(40000) +
                                          QStringLiteral("</a>").repeated(40000))
            << true << true << -1;
        // A megabyte on the wire, a gibibyte inflated, for the rates and for the manifest.
        QTest::newRow("gzip replies of a gibibyte, sent whatever was asked")
            << QString() << true << true << int(InflatingServer::CompressedAlways);
        QTest::newRow("gzip replies of a gibibyte, sent only when asked")
            << QString() << true << true << int(InflatingServer::CompressedIfAsked);
    }

    void nothingToUpdateChangesNothingVisible()
    {
        QFETCH(QString, manifest);
        QFETCH(bool, serverRuns);
        QFETCH(bool, testKey);
        QFETCH(int, inflating);
        std::unique_ptr<InflatingServer> inflated;
        if (inflating >= 0) {
            inflated.reset(new InflatingServer(1LL << 30, InflatingServer::Mode(inflating)));
            // Rates and manifest both come from this server, hence the two requests expected
            // below. In the other rows the rates go to the port that refuses connections.
            startProgram(inflated->url(manifestPath), testKey, QStringList(), inflated->url());
        } else {
            m_server.setBody(manifestPath, manifest.toUtf8());
            startProgram(serverRuns ? m_server.url(manifestPath) : closedPortUrl() + manifestPath,
                         testKey);
        }
        QVERIFY(m_program.waitForStarted());
        QVERIFY(waitForWindow(mainTitle, 30000));
        QTRY_VERIFY_WITH_TIMEOUT(!X11Windows::findViewable(QStringLiteral("kalvor")), 30000);
        if (inflated) {
            // Waiting for the requests shows that the check for updates has taken place; otherwise
            // a program that had not asked yet would pass as a quiet one.
            QTRY_COMPARE_WITH_TIMEOUT(inflated->acceptEncodings().size(), 2, 10000);
        } else if (serverRuns && testKey) {
            QTRY_COMPARE_WITH_TIMEOUT(m_server.requestedTargets(), QStringList{manifestPath},
                                      10000);
        }
        // Time for the reply to be handled and a box to come up. Where no request can be waited
        // for, this pause is what gives an unwanted one the chance to show.
        QTest::qWait(700);
        if (!testKey)
            QCOMPARE(m_server.requestedTargets(), QStringList());

        // Every visible window but the main one counts, even one without a name: its empty string
        // still makes the list non-empty.
        QStringList others;
        for (const X11Windows::Window &w : X11Windows::topLevel()) {
            if (w.viewable && w.name != mainTitle)
                others << w.name;
        }
        QVERIFY2(others.isEmpty(), qPrintable(others.join(QStringLiteral(", "))));
        QCOMPARE(m_program.state(), QProcess::Running);
        // A generous bound (the program takes about 90 MB here): reading a large manifest whole,
        // or inflating one, took gigabytes.
        const qint64 peak = InflatingServer::peakKilobytes(m_program.processId());
        // The bound is in kilobytes, 307,200 of them or 300 MiB. The peak has to be read while the
        // program runs, since its process id is gone after closeProgram().
        QVERIFY2(peak > 0 && peak < 300 * 1024, qPrintable(QString::number(peak)));
        // the rates and the manifest, each asked for as it is
        if (inflated)
            QCOMPARE(inflated->acceptEncodings(), (QList<QByteArray>{"identity", "identity"}));
        closeProgram();
    }

private:
    // Members are destroyed in reverse order, so m_program goes first: QProcess kills a child that
    // still runs before the server and the temporary home disappear.
    TestEnvironment m_env;
    RefusedPort m_refused;
    TestHttpServer m_server;
    QProcess m_program;
};

// An event loop is enough here. A GUI application on the xcb platform would end at start-up when
// there is no display, before initTestCase() could skip the tests.
QTEST_GUILESS_MAIN(TestUpdateProgram)
#include "tst_updateprogram.moc"
