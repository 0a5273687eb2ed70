/*
 * Drives the updater from version 0.9.0 through whole update checks against an HTTP server inside
 * the test process, then compares what it emitted, requested, saved and opened with what is
 * expected. A test first stores a manifest and an installer on the server and sets the answers to
 * the two questions, then starts a check and lets the event loop run until the shared log holds an
 * ending. Signals are turned into text entries in that log, so one list comparison proves both the
 * wording and the order of the steps. Installers are signed with keys made at start-up, and
 * openings are read back from a stub opener. The last tests put the real application object and
 * its dialogs in place of the recorded answers.
 */
#include "inflatingserver.h"
#include "kalvorapplication.h"
#include "modalanswerer.h"
#include "platform/qhttp.h"
#include "testenvironment.h"
#include "testhttpserver.h"
#include "updatequestion.h"
#include "updater/qupdater.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSslSocket>
#include <QStandardPaths>
#include <QStatusBar>
#include <QtTest>
#include <functional>
#include <sodium.h>

namespace {
const QString manifestPath = QStringLiteral("/download/kalvor/kalvor.xml");
// finished() waits for this exact text. If the program's wording changes and this does not, checks
// that find no update run into the five-second limit instead of failing on a comparison.
const QString notNeeded = QStringLiteral("Обновление не требуется");
const QString noDistro =
    QStringLiteral("Ошибка обновления: дистрибутив для данной ОС не обнаружен");
// Has no colon of its own, unlike the two texts below: the tests add ": " and the reason.
const QString launchError = QStringLiteral("Ошибка запуска программы обновления");
// Used as a prefix. The reason that follows comes from the XML reader or the HTTP client, so some
// tests check only that the text starts this way.
const QString manifestError = QStringLiteral("Ошибка получения информации об обновлении: ");
const QString downloadError = QStringLiteral("Ошибка загрузки файла обновления: ");

// Builds the three attributes that both a manifest and a source carry: 0, 9, 3 gives version="0"
// revision="9" build="3". Tests that need one of them absent write the attributes by hand.
QString version(int major, int revision, int build)
{
    return QStringLiteral("version=\"%1\" revision=\"%2\" build=\"%3\"")
        .arg(major)
        .arg(revision)
        .arg(build);
}

// "BASE" in a source stands for the test server's address.
QString source(const QString &attributes, const QString &path)
{
    // Both values go into one arg() call, which fills the markers in a single pass. With chained
    // calls a cmd="%1" in the attributes or a "%2F" in the path would be taken for a marker and
    // overwritten.
    return QStringLiteral("<source %1>BASE%2</source>").arg(attributes, path);
}

QString linuxSources(const QString &sources)
{
    return QStringLiteral("<install><linux>%1</linux></install>").arg(sources);
}

QString update(const QString &attributes, const QString &content)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<update %1>%2</update>")
        .arg(attributes, content);
}

QString description(const QString &lang, const QString &text)
{
    // A null language leaves the attribute out, which is a case of its own in the manifest tests.
    // An empty but non-null string would write lang="" instead.
    return lang.isNull()
               ? QStringLiteral("<description>%1</description>").arg(text)
               : QStringLiteral("<description lang=\"%1\">%2</description>").arg(lang, text);
}

// Makes the same bytes for the same size on each call, so a test can compare the saved file with
// what was served without keeping a fixture on disk.
QByteArray installerBytes(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    // Byte 0 is 0, byte 1 is 131, byte 2 is 262 & 255 = 6. The first term alone would repeat every
    // 256 bytes; i / 977 shifts the pattern by one every 977 bytes, so lost or swapped blocks show
    // up in a comparison. The product stays within int up to about 16 million bytes, far above the
    // 256 KiB used at most.
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 131 + i / 977) & 0xff);
    return data;
}

// A file that cannot be opened reads as empty, so comparing with a non-empty installer fails as it
// should. Where absence itself is the point, the tests use QFile::exists or downloads().
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // WriteOnly truncates what was there, and the destructor flushes and closes, so the file is
    // complete when the function returns.
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// Types the answer into Qt's own file dialog, or cancels it for an empty answer.
ModalAnswerer *answerFileDialog(const QString &answer, QString *title, QObject *parent)
{
    // The callback keeps the title pointer, so the caller's string has to outlive the answerer. It
    // stays untouched when no file dialog appears, which is how tests prove that none was shown.
    return new ModalAnswerer(
        [answer, title](QWidget *w) {
            // Another kind of window is left alone, so an unexpected box is not dismissed by
            // accident.
            auto *dialog = qobject_cast<QFileDialog *>(w);
            if (!dialog)
                return;
            *title = dialog->windowTitle();
            if (answer.isEmpty()) {
                dialog->reject();
                return;
            }
            // "fileNameEdit" is the object name of the line edit inside Qt's own dialog. A native
            // dialog has no such child widget, so this works only while the program runs with Qt's
            // dialog.
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(answer);
            // accept() is protected in QFileDialog, so it is called by name through the
            // meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
        },
        parent);
}
} // namespace

// One object serves all tests. The keys, the server and the folders live as long as the object,
// while the log, the answers and the temporary folder are set back by init() before each test and
// each data row.
class TestUpdater : public QObject
{
    Q_OBJECT
private:
    // One dataReadProgress report, stored with the number of the request that was running when it
    // came.
    struct Progress
    {
        int request; // which request it belongs to, counted by startProgress
        int done;
        int total;
    };

    // Creates an updater that takes itself for 0.9.0 and records its signals. The lambdas run
    // directly inside the emit, which the two questions need: the updater reads the bool as soon
    // as the signal returns. The answers are read from the members at that moment, so a test may
    // change them while a check is running.
    QUpdater *makeUpdater(const QString &url, const QString &key)
    {
        auto *u = new QUpdater(0, 9, 0, url, QStringLiteral("ru"), this, key);
        // The counter goes up before any progress of the request arrives, so the manifest's
        // reports carry 1 and the installer's carry 2.
        connect(u, &QUpdater::startProgress, this, [this] {
            m_log << QStringLiteral("start");
            ++m_requests;
        });
        // Progress has a list of its own because the number of reports depends on how the data
        // arrives. In m_log it would break the comparisons of whole logs.
        connect(u, &QUpdater::dataReadProgress, this, [this](int done, int total) {
            m_progress.append({m_requests, done, total});
        });
        connect(u, &QUpdater::endProgress, this, [this] { m_log << QStringLiteral("end"); });
        connect(u, &QUpdater::onError, this,
                [this](const QString &text) { m_log << QStringLiteral("error:") + text; });
        connect(u, &QUpdater::statusChanged, this,
                [this](const QString &text) { m_log << QStringLiteral("status:") + text; });
        connect(u, &QUpdater::needUpdate, this, [this](const QString &text, bool *update) {
            m_log << QStringLiteral("need:") + text;
            *update = m_acceptNeed;
        });
        // The hook is taken out before it is called, so it runs once even if it starts another
        // check that gets this far. The answer is written after the hook and thus sees any change
        // the hook makes.
        connect(u, &QUpdater::updateReady, this, [this](bool *update) {
            m_log << QStringLiteral("ready");
            if (m_onReady)
                std::exchange(m_onReady, nullptr)();
            *update = m_acceptReady;
        });
        // Comes after "ready" when the opener has been asked, so a log that ends in "ready" means
        // that nothing was launched.
        connect(u, &QUpdater::updateStarted, this, [this] { m_log << QStringLiteral("started"); });
        return u;
    }

    // The usual case: the manifest at its standard path and the key that matches m_secretKey.
    QUpdater *makeUpdater() { return makeUpdater(m_server.url(manifestPath), m_trustedKey); }

    // A check has run to one of its ends (the launch, if any, runs inside "ready").
    bool finished() const
    {
        // "need:" ends a check only when the answer is no, because an accepted version goes on to
        // the download. An error with an empty text is logged as "error:" and counts too.
        for (const QString &e : m_log) {
            if (e.startsWith(QLatin1String("error:")) ||
                e == QStringLiteral("status:") + notNeeded || e == QLatin1String("ready") ||
                (e.startsWith(QLatin1String("need:")) && !m_acceptNeed))
                return true;
        }
        return false;
    }

    // Returns false after five seconds without an ending. The whole log is searched, so a second
    // check in the same test needs m_log.clear() first, or the old ending satisfies the wait at
    // once. The limit is longer than the three-second delays some tests use, so that a late answer
    // would still be seen.
    bool runCheck(QUpdater *u)
    {
        // A check may end inside this call, as it does without a usable key; the wait below then
        // returns immediately.
        u->checkUpdates();
        return QTest::qWaitFor([this] { return finished(); }, 5000);
    }

    QByteArray manifest(const QString &text) const
    {
        // replace() changes the string in place, hence the copy. The server's address is known
        // only at run time, so the manifest texts carry BASE until here, and each occurrence is
        // replaced.
        QString m = text;
        return m.replace(QLatin1String("BASE"), m_server.url(QString())).toUtf8();
    }

    // What the maker signs: the announced version, a line feed, the file's SHA-256 in hex.
    static QByteArray message(const QByteArray &installer, const QByteArray &version = "0.9.3")
    {
        // For 0.9.3 this is 5 + 1 + 64 = 70 bytes: lower-case hex and no line feed at the end. A
        // single byte of difference from what the updater builds makes the signature fail.
        return version + '\n' +
               QCryptographicHash::hash(installer, QCryptographicHash::Sha256).toHex();
    }

    // Returns the detached signature as base64, the form the sig attribute takes. libsodium reads
    // the full length of the secret key without being told its size, so the array must be one
    // filled by makeKey.
    QString sign(const QByteArray &data, const QByteArray &secretKey) const
    {
        QByteArray sig(crypto_sign_BYTES, Qt::Uninitialized);
        // The length argument may be null because a detached signature has a fixed size, 64 bytes,
        // which gives 88 base64 characters.
        crypto_sign_detached(reinterpret_cast<unsigned char *>(sig.data()), nullptr,
                             reinterpret_cast<const unsigned char *>(data.constData()),
                             quint64(data.size()),
                             reinterpret_cast<const unsigned char *>(secretKey.constData()));
        return QString::fromLatin1(sig.toBase64());
    }

    // Announces 0.9.3 with one Linux installer at path, with these extra source attributes.
    void announce(const QString &path, const QString &attributes)
    {
        // The source names 0.9 without a build, so it fits the running 0.9.0. The path goes into
        // the manifest exactly as given, percent signs included, and the body at that path has to
        // be set by the caller.
        m_server.setBody(
            manifestPath,
            manifest(update(version(0, 9, 3),
                            description(QStringLiteral("ru"), QStringLiteral("Новая версия")) +
                                linuxSources(source(QStringLiteral("version=\"0\" "
                                                                   "revision=\"9\" ") +
                                                        attributes,
                                                    path)))));
    }

    // Signs for 0.9.3, the version announce() puts in the manifest; the two have to change
    // together.
    QString signedAttributes(const QByteArray &installer, const QString &cmd = QString())
    {
        QString attributes =
            QStringLiteral("sig=\"%1\"").arg(sign(message(installer), m_secretKey));
        // A null command leaves the attribute out, so the installer itself is opened. An empty
        // non-null one would write cmd="" instead.
        if (!cmd.isNull())
            attributes += QStringLiteral(" cmd=\"%1\"").arg(cmd);
        return attributes;
    }

    // The stub opener runs detached and logs a moment later: wait for the expected number of
    // entries, or a little while when none may come.
    QStringList opened(int expected)
    {
        // The wait ends as soon as enough entries are there, but the whole list is returned, so a
        // surplus opening still fails the caller's comparison.
        if (expected > 0) {
            // The caller compares what came; this only says why it falls short.
            if (!QTest::qWaitFor([&] { return m_env.openedFiles().size() >= expected; }, 3000))
                qWarning("the opener was asked %d times, %d expected",
                         int(m_env.openedFiles().size()), expected);
        } else {
            // Nothing signals that no opening will come, so this is a fixed pause.
            QTest::qWait(100);
        }
        return m_env.openedFiles();
    }

    // A path directly in the temporary folder, outside the private folders that downloads()
    // searches.
    QString tempFile(const QString &name) const { return QDir::tempPath() + '/' + name; }

    // The installers downloaded so far: each in a private folder of its own below the
    // temporary folder.
    QStringList downloads(const QString &below = QDir::tempPath()) const
    {
        // The default folder is evaluated at each call, so it follows TMPDIR if a test changes it.
        // Hidden entries are included so that a leftover partial file with a dot name is found as
        // well. A private folder that is left behind empty adds nothing here, which is why some
        // tests also check that the temporary folder is empty.
        QStringList files;
        const QDir temp(below);
        for (const QString &folder :
             temp.entryList({QStringLiteral("kalvor-update-*")}, QDir::Dirs | QDir::Hidden)) {
            const QDir dir(temp.filePath(folder));
            for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
                files << dir.filePath(name);
        }
        return files;
    }

    QString downloaded() const
    {
        // Gives an empty path unless there is exactly one file, so a second, unexpected download
        // makes the comparisons fail instead of one being picked at random.
        const QStringList files = downloads();
        return files.size() == 1 ? files.first() : QString();
    }

private slots:
    void initTestCase()
    {
        // QSettings without arguments finds its storage by these two names, and the test of the
        // time limit writes a setting through it, so they must be set before any test runs.
        QCoreApplication::setApplicationName(QStringLiteral("kalvor"));
        QCoreApplication::setOrganizationName(QStringLiteral("dornvik"));
        // sodium_init() returns 1 when the library is already initialised and -1 on failure, so 0
        // and 1 are both fine.
        QVERIFY(sodium_init() >= 0);
        // init() empties the folder m_env names, while downloads() searches the one QDir names. If
        // they differed, the tests would look in the wrong place, so the run stops here.
        QCOMPARE(QDir::tempPath(), m_env.tempPath());
        // The arrays get their full size first, because libsodium writes 32 and 64 bytes through
        // the bare pointers.
        auto makeKey = [](QByteArray *pub, QByteArray *sec) {
            pub->resize(crypto_sign_PUBLICKEYBYTES);
            sec->resize(crypto_sign_SECRETKEYBYTES);
            crypto_sign_keypair(reinterpret_cast<unsigned char *>(pub->data()),
                                reinterpret_cast<unsigned char *>(sec->data()));
        };
        QByteArray publicKey;
        makeKey(&publicKey, &m_secretKey);
        m_trustedKey = QString::fromLatin1(publicKey.toBase64());
        // Only the secret half of the second pair is kept: it makes well-formed signatures that
        // the trusted key must not accept.
        QByteArray otherPublic;
        makeKey(&otherPublic, &m_otherSecretKey);
        // Lies in m_env.path() and not in the temporary folder, which init() empties before each
        // test.
        m_pickedFolder = m_env.path() + QStringLiteral("/picked");
        QDir().mkpath(m_pickedFolder);
        m_pickedFile = m_pickedFolder + QStringLiteral("/manual.pdf");
        writeFile(m_pickedFile, "%PDF-1.4\n");
    }

    // Qt Test calls this before each test function and also before each row of a data-driven one,
    // so rows cannot influence one another.
    void init()
    {
        m_log.clear();
        m_progress.clear();
        m_requests = 0;
        // Both questions are answered no unless a test says otherwise, so a download or a launch
        // takes an explicit yes.
        m_acceptNeed = false;
        m_acceptReady = false;
        m_onReady = nullptr;
        m_server.reset();
        m_env.clearOpenedFiles();
        // An installer that was launched or declined stays on disk, and downloaded() accepts
        // exactly one file, so the leftovers of the previous test have to go.
        QDir(m_env.tempPath()).removeRecursively();
        QDir().mkpath(m_env.tempPath());
    }

    void metaObjectListsItsMembersInOrder()
    {
        // Signatures appear in moc's normalised form, where "const QString &" becomes "QString".
        // moc puts signals before slots and keeps the order of declaration within each group, so
        // moving a declaration changes this list.
        const QStringList expected{
            "startProgress()",
            "dataReadProgress(int,int)",
            "endProgress()",
            "onError(QString)",
            "statusChanged(QString)",
            "needUpdate(QString,bool*)",
            "updateReady(bool*)",
            "updateStarted()",
            "authenticationRequired(QString,ushort,QAuthenticator*)",
            "done(bool)",
            "onUpdateClearMessages()",
            "onDataReadProgress(int,int)",
            "checkUpdates()",
        };
        const QMetaObject &mo = QUpdater::staticMetaObject;
        QStringList actual;
        // methodOffset() skips what is inherited from QObject.
        for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
            const QMetaMethod m = mo.method(i);
            actual << QString::fromLatin1(m.methodSignature());
            const int n = i - mo.methodOffset();
            // Entries 0 to 7 are the signals, 8 to 11 the protected slots, and 12 the one public
            // slot. An insertion shifts these limits, so they change along with the list above.
            QCOMPARE(m.methodType(), n < 8 ? QMetaMethod::Signal : QMetaMethod::Slot);
            if (n >= 8)
                QCOMPARE(m.access(), n < 12 ? QMetaMethod::Protected : QMetaMethod::Public);
        }
        QCOMPARE(actual, expected);
    }

    // Each row gives a server answer, the first deciding event and the installer path requested
    // after a yes. An empty path means that the manifest is the only request.
    void manifestDecidesTheOutcome_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("end");      // the event that ends the check
        QTest::addColumn<QString>("download"); // the installer fetched after accepting

        // Has no version attributes at all, and the rows below expect it to be usable by 0.9.0.
        const QString plain = source(QString(), QStringLiteral("/files/a.bin"));
        QTest::newRow("0.9.0 is no update")
            << 200 << update(version(0, 9, 0), linuxSources(plain)) << "status:" + notNeeded << "";
        QTest::newRow("0.9.3 from a 0.9 source, Russian description")
            << 200
            << update(version(0, 9, 3),
                      description("en", "New version") + description("ru", "Новая версия") +
                          "<install><windows>" + source(version(0, 9, 0), "/files/setup.exe") +
                          "</windows><linux>" +
                          source("version=\"0\" revision=\"9\"", "/files/a.bin") +
                          "</linux></install>")
            << "need:Новая версия"
            << "/files/a.bin";
        // Missing parts count as 0, so this is 1.0.0, above 0.9.0. The manifest has no
        // description, hence the bare "need:".
        QTest::newRow("1 without revision and build is newer")
            << 200 << update("version=\"1\"", linuxSources(plain)) << "need:"
            << "/files/a.bin";
        // Reads as 0.0.0, which ends as "not needed", whereas 0.8 in the next row, also lower than
        // 0.9.0, ends in an error. The two cases must stay apart.
        QTest::newRow("0 without revision is no update")
            << 200 << update("version=\"0\"", linuxSources(plain)) << "status:" + notNeeded << "";
        QTest::newRow("0.8 is older: error with an empty text")
            << 200 << update("version=\"0\" revision=\"8\"", linuxSources(plain)) << "error:"
            << "";
        // The revision is compared as a number: 10 is above the running 9. As text "10" would sort
        // before "9" and the source would be taken.
        QTest::newRow("only a 0.10 source: none for this version")
            << 200
            << update(version(0, 9, 3),
                      linuxSources(source("version=\"0\" revision=\"10\"", "/files/a.bin")))
            << "error:" + noDistro << "";
        // 0.9.2 is chosen although its build is above the running 0.9.0, so the build does not
        // rule a source out, while the revision in the row before does.
        QTest::newRow("sources 0.5.0, 0.9.2, 0.8.0 choose 0.9.2")
            << 200
            << update(version(0, 9, 3), linuxSources(source(version(0, 5, 0), "/files/050.bin") +
                                                     source(version(0, 9, 2), "/files/092.bin") +
                                                     source(version(0, 8, 0), "/files/080.bin")))
            << "need:"
            << "/files/092.bin";
        // 1.0.0 is beyond the running version, and 0.5.0 is expected although the usable 0.8.0
        // follows it. A search for the highest usable source would request 080.bin and fail this
        // row.
        QTest::newRow("sources 0.5.0, 1.0.0, 0.8.0 choose 0.5.0")
            << 200
            << update(version(0, 9, 3), linuxSources(source(version(0, 5, 0), "/files/050.bin") +
                                                     source(version(1, 0, 0), "/files/100.bin") +
                                                     source(version(0, 8, 0), "/files/080.bin")))
            << "need:"
            << "/files/050.bin";
        QTest::newRow("descriptions en, without language, ru: the last")
            << 200
            << update(version(0, 9, 3), description("en", "English") +
                                            description(QString(), "Без языка") +
                                            description("ru", "Последнее") + linuxSources(plain))
            << "need:Последнее"
            << "/files/a.bin";
        // The entry without a language replaces the earlier Russian one, and the English one after
        // it changes nothing.
        QTest::newRow("description without language counts as ru")
            << 200
            << update(version(0, 9, 3), description("ru", "Первое") +
                                            description(QString(), "Без языка") +
                                            description("en", "English") + linuxSources(plain))
            << "need:Без языка"
            << "/files/a.bin";
        QTest::newRow("only an English description: empty")
            << 200 << update(version(0, 9, 3), description("en", "English") + linuxSources(plain))
            << "need:"
            << "/files/a.bin";
        QTest::newRow("only a Windows installer: none for this system")
            << 200
            << update(version(0, 9, 3), "<install><windows>" +
                                            source(QString(), "/files/setup.exe") +
                                            "</windows></install>")
            << "error:" + noDistro << "";
        // The first linux element is empty. The installers in the second one and in the second
        // install element must not be found.
        QTest::newRow("only the first install and linux elements count")
            << 200
            << update(version(0, 9, 3), "<install><linux/><linux>" + plain + "</linux></install>" +
                                            linuxSources(plain))
            << "error:" + noDistro << "";
        QTest::newRow("top element other than update: version 0.0.0")
            << 200 << "<manifest version=\"5\" revision=\"1\"/>"
            << "status:" + notNeeded << "";
        // "1.5" reads as 0, so the manifest says 0.9.0, the running version. Cutting it down to 1
        // would give 1.9.0 and offer an update.
        QTest::newRow("version that is not a whole number reads 0")
            << 200 << update("version=\"1.5\" revision=\"9\"", linuxSources(plain))
            << "status:" + notNeeded << "";
        // The HTTP status does not matter for the manifest: the body is parsed whatever the code.
        QTest::newRow("error page holding a manifest is read as one")
            << 404 << update(version(0, 9, 3), linuxSources(plain)) << "need:"
            << "/files/a.bin";
        // Column 31 is the last character of the closing body tag: 24 characters come before it
        // and the tag has 7.
        QTest::newRow("error page that is not XML")
            << 404 << "<html><body><p>Not found</body></html>"
            << "error:" + manifestError + "Opening and ending tag mismatch. [1:31]"
            << "";
        QTest::newRow("not well-formed, with line and column")
            << 200 << "<update version=\"1\">\n  <description>x</descr>\n</update>"
            << "error:" + manifestError + "Opening and ending tag mismatch. [2:24]"
            << "";
        QTest::newRow("empty answer")
            << 200 << ""
            << "error:" + manifestError + "Premature end of document. [1:0]"
            << "";
    }

    void manifestDecidesTheOutcome()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, end);
        QFETCH(QString, download);
        m_server.setBody(manifestPath, manifest(body), status);
        // All candidates are served, not only the expected one, so a wrong choice shows up as a
        // wrong path in the list of requests.
        for (const char *name : {"a.bin", "050.bin", "080.bin", "092.bin", "100.bin", "setup.exe"})
            m_server.setBody(QStringLiteral("/files/") + name, "installer");
        // With a no the check would end at the question and the choice of source would never reach
        // the server.
        m_acceptNeed = true;
        QUpdater *u = makeUpdater();
        QVERIFY(runCheck(u));

        // an unsigned download that follows is refused, which is another test's matter
        const auto needs = m_log.filter(QRegularExpression("^(need|error):|^status:Обновл"));
        // Only the first match counts, since the refusal of the unsigned file adds an error later.
        // The third alternative of the pattern catches the "not needed" status but not the one
        // that announces a found version. value(0) gives an empty string when nothing matched, so
        // the comparison fails without an out-of-range access.
        QVERIFY2(needs.value(0) == end, qPrintable(needs.join('|')));
        QStringList expectedTargets{manifestPath};
        if (!download.isEmpty())
            expectedTargets << download;
        QCOMPARE(m_server.requestedTargets(), expectedTargets);
        QVERIFY(opened(0).isEmpty());
        delete u;
    }

    void clientIsGivenTheUrlsHostPortAndMode_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("tls");
        // 65535 is treated like a missing port, so the default of the scheme applies: 80 here and
        // 443 for https below.
        QTest::newRow("port 65535 falls back to 80") << "http://127.0.0.1:65535/k.xml"
                                                     << "127.0.0.1" << 80 << false;
        QTest::newRow("no port: 80") << "http://127.0.0.1/k.xml"
                                     << "127.0.0.1" << 80 << false;
        // The low end of the range: a given port must not be mistaken for an absent one.
        QTest::newRow("port 1 is kept") << "http://127.0.0.1:1/k.xml"
                                        << "127.0.0.1" << 1 << false;
        QTest::newRow("https without port: 443") << "https://127.0.0.1/k.xml"
                                                 << "127.0.0.1" << 443 << true;
        // The upper-case scheme shows that its spelling does not decide between plain and TLS.
        QTest::newRow("https with port 65535: 443") << "HTTPS://127.0.0.1:65535/k.xml"
                                                    << "127.0.0.1" << 443 << true;
    }

    void clientIsGivenTheUrlsHostPortAndMode()
    {
        QFETCH(QString, url);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(bool, tls);
        QUpdater *u = makeUpdater(url, m_trustedKey);
        QVERIFY(runCheck(u));
        // The client is found as a child of the updater and still exists after the check has
        // ended, so its settings can be read.
        auto *http = u->findChild<QHttp *>();
        QVERIFY(http);
        QCOMPARE(http->currentHost(), host);
        QCOMPARE(int(http->currentPort()), port);
        QCOMPARE(http->currentMode() == QHttp::ConnectionModeHttps, tls);
        // Nothing listens there: the check ends with the client's connection error.
        QCOMPARE(m_log.size(), 4);
        // Even a connection that fails emits both "start" and "end", so whoever shows the progress
        // can count on the pair.
        QCOMPARE(m_log.mid(0, 3), (QStringList{"status:Проверка обновления", "start", "end"}));
        QVERIFY(m_log.last().startsWith("error:" + manifestError));
        // 6 is the length of "error:", so some reason must follow the fixed text.
        QVERIFY(m_log.last().size() > manifestError.size() + 6);
        delete u;
    }

    void requestSendsTheDecodedPathWithoutQuery()
    {
        m_server.setBody("/dl/kalvor%20new.xml", manifest(update(version(0, 9, 0), QString())));
        // The query is left out of the request and the space goes out as %20, neither raw nor
        // encoded a second time as %2520.
        QUpdater *u = makeUpdater(m_server.url("/dl/kalvor%20new.xml?lang=en&v=2"), m_trustedKey);
        QVERIFY(runCheck(u));
        QCOMPARE(m_log.last(), "status:" + notNeeded);
        QCOMPARE(m_server.requests().size(), 1);
        const TestHttpServer::Received r = m_server.requests().first();
        QCOMPARE(r.target, QByteArray("/dl/kalvor%20new.xml"));
        QCOMPARE(r.headers.value("connection"), QByteArray("Keep-Alive"));
        // Asking for identity keeps the server from compressing, so the bytes counted against the
        // size limit are the bytes of the file.
        QCOMPARE(r.headers.value("accept-encoding"), QByteArray("identity"));
        QCOMPARE(r.headers.value("host"),
                 QStringLiteral("127.0.0.1:%1").arg(m_server.port()).toLatin1());
        delete u;
    }

    void httpsIsFetchedOverTls()
    {
        if (!QSslSocket::supportsSsl())
            QSKIP("no TLS support in this Qt");
        // A valid manifest waits on the plain server, so falling back to plain HTTP would end in
        // "not needed" and fail the checks below.
        m_server.setBody(manifestPath, manifest(update(version(0, 9, 0), QString())));
        QUpdater *u = makeUpdater(
            QStringLiteral("https://127.0.0.1:%1%2").arg(m_server.port()).arg(manifestPath),
            m_trustedKey);
        QVERIFY(runCheck(u));
        // The plain server sees a TLS handshake record, never a GET, and the check fails.
        QVERIFY(m_server.requests().isEmpty());
        // 0x16 is the record type of a TLS handshake and 0x03 the major version byte.
        QVERIFY(m_server.firstConnectionBytes().startsWith("\x16\x03"));
        QVERIFY(m_log.last().startsWith("error:" + manifestError));
        delete u;
    }

    void secondCheckWhileBusyIsIgnored()
    {
        TestHttpServer::Response slow;
        slow.body = manifest(update(version(0, 9, 0), QString()));
        // The answer takes 200 ms and the second call comes after 50, so it falls in the middle of
        // the first check.
        slow.delayMs = 200;
        m_server.setResponse(manifestPath, slow);
        QUpdater *u = makeUpdater();
        u->checkUpdates();
        QTest::qWait(50);
        u->checkUpdates();
        QVERIFY(QTest::qWaitFor([this] { return finished(); }, 5000));
        // Leaves time for a second request that was only queued to reach the server before the
        // count is taken.
        QTest::qWait(100);
        QCOMPARE(m_server.requests().size(), 1);
        // The ignored call adds no status text either, so the user sees no sign of it.
        QCOMPARE(m_log.count("status:Проверка обновления"), 1);

        // Released at the end: the next check runs.
        m_log.clear();
        QVERIFY(runCheck(u));
        QCOMPARE(m_server.requests().size(), 2);
        delete u;
    }

    void serverAskingForCredentialsGetsTheStoredOnes()
    {
        TestHttpServer::Response guarded;
        guarded.body = manifest(update(version(0, 9, 0), QString()));
        guarded.credentials = "dealer:secret";
        m_server.setResponse(manifestPath, guarded);

        // None stored: the refusal page is read as a manifest.
        QUpdater *anonymous = makeUpdater();
        QVERIFY(runCheck(anonymous));
        QVERIFY2(m_log.last().startsWith("error:" + manifestError), qPrintable(m_log.last()));
        delete anonymous;

        m_log.clear();
        // Drops the anonymous attempt, so that the last request below belongs to the updater with
        // credentials.
        m_server.clearRequests();
        QUpdater *dealer = makeUpdater();
        dealer->setAuthentication("dealer", "secret");
        QVERIFY(runCheck(dealer));
        QCOMPARE(m_log.last(), "status:" + notNeeded);
        // Basic authentication is the base64 of user, colon and password.
        QCOMPARE(m_server.requests().last().headers.value("authorization"),
                 "Basic " + QByteArray("dealer:secret").toBase64());
        delete dealer;

        // Refused credentials are not offered again and again: the refusal page ends it.
        m_log.clear();
        QUpdater *wrong = makeUpdater();
        wrong->setAuthentication("dealer", "guess");
        // If the refused pair were sent again after each refusal, the check would not end and this
        // wait would run out.
        QVERIFY(runCheck(wrong));
        QVERIFY2(m_log.last().startsWith("error:" + manifestError), qPrintable(m_log.last()));
        delete wrong;
    }

    void acceptedUpdateIsDownloadedVerifiedAndStarted()
    {
        const QByteArray installer = installerBytes(256 * 1024);
        TestHttpServer::Response slow;
        slow.body = installer;
        // Eight pieces of 32 KiB, 30 ms apart, spread the download over some 200 ms, so progress
        // is reported while it is under way.
        slow.chunks = 8;
        slow.chunkDelayMs = 30;
        m_server.setResponse("/files/setup-0.9.3.exe", slow);
        announce("/files/setup-0.9.3.exe", signedAttributes(installer));
        m_acceptNeed = true;
        m_acceptReady = true;
        QUpdater *u = makeUpdater();
        QVERIFY(runCheck(u));

        const QString localFile = downloaded();
        // The extension comes from the manifest's path, while the rest of the name is made from
        // the program and the announced version, not from "setup-0.9.3".
        QCOMPARE(QFileInfo(localFile).fileName(), QStringLiteral("kalvor-0.9.3.exe"));
        // In Qt's permission flags the two lowest hex digits stand for group and others. Both must
        // be empty, so only the owner can reach the folder between the check of the file and its
        // start.
        QCOMPARE(QFileInfo(QFileInfo(localFile).path()).permissions() & 0x0077, 0);
        QCOMPARE(opened(1), QStringList{localFile});
        // The whole log is compared, so an extra signal or a changed order fails too. The
        // signature is checked between "Загрузка завершена" and "ready", and leaves no entry when
        // it fits.
        QCOMPARE(m_log, (QStringList{"status:Проверка обновления", "start", "end",
                                     "status:Обнаружена новая версия: 0.9.3", "need:Новая версия",
                                     "status:Загрузка обновления", "start", "end",
                                     "status:Загрузка завершена", "ready", "started"}));
        QCOMPARE(readFile(localFile), installer);
        // the manifest and the installer, each asked for as it is
        for (const TestHttpServer::Received &r : m_server.requests())
            QCOMPARE(r.headers.value("accept-encoding"), QByteArray("identity"));

        // Each request starts its progress at 0 of 0; the download's reports climb to the end.
        QList<Progress> download;
        // Request 1 is the manifest; only the installer's reports are examined.
        for (const Progress &p : m_progress) {
            if (p.request == 2)
                download << p;
        }
        // Collects the reports as text such as " 0/0 32768/262144" for the failure messages, since
        // the exact steps vary from run to run.
        QString seen;
        for (const Progress &p : download)
            seen += QStringLiteral(" %1/%2").arg(p.done).arg(p.total);
        // At least the opening zero, one report on the way and the final one.
        QVERIFY2(download.size() >= 3, qPrintable(seen));
        QCOMPARE(download.first().done, 0);
        QCOMPARE(download.first().total, 0);
        bool partway = false;
        for (int i = 1; i < download.size(); ++i) {
            QVERIFY2(download[i].done >= download[i - 1].done, qPrintable(seen));
            // After the opening report the total is the full size, known from the answer's header
            // before the body is complete.
            QCOMPARE(download[i].total, installer.size());
            partway = partway || download[i].done < installer.size();
        }
        QVERIFY2(partway, qPrintable(seen));
        QCOMPARE(download.last().done, installer.size());
        // A report that came before its startProgress would carry 0 here.
        QCOMPARE(m_progress.first().request, 1);
        QCOMPARE(m_progress.first().done, 0);
        delete u;
    }

    void keyAndSignatureMadeWithOpensslAreAccepted()
    {
        // The maker's procedure as README's "Signing updates" gives it: its command lines are
        // run as they stand, in a folder holding the installer.
        if (QStandardPaths::findExecutable("openssl").isEmpty())
            QSKIP("no openssl command");
        QFile readme(qEnvironmentVariable("KALVOR_SOURCE_DIR") + "/README.md");
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(readme.readAll());
        const int from = text.indexOf("## Signing updates");
        QVERIFY(from >= 0);
        // Cuts out the section up to the next heading of the same level, so commands elsewhere in
        // the README are not run.
        const QString section = text.mid(from, text.indexOf("\n## ", from + 1) - from);
        QStringList commands;
        for (const QString &line : section.split('\n')) {
            const QString command = line.trimmed();
            // Seven spaces or more mark the lines of a code block; ordinary text that mentions
            // openssl is indented less and is passed over.
            if (line.startsWith("       ") &&
                (command.startsWith("openssl ") || command.startsWith("printf ") ||
                 command.startsWith("base64 ")))
                commands << command;
        }
        // The outputs are picked by position below: the second command prints the public key and
        // the fifth the signature. A command added to the README shifts them, so the count is
        // checked first.
        QCOMPARE(commands.size(), 5);

        const QByteArray installer = installerBytes(10000);
        writeFile(m_env.path() + "/kalvor-0.9.3.run", installer);
        QStringList outputs;
        for (const QString &command : commands) {
            // Each command gets a shell of its own, so one step can pass results to the next only
            // through files in the shared working folder.
            QProcess p;
            p.setWorkingDirectory(m_env.path());
            p.start("/bin/sh", {"-c", command});
            QVERIFY2(p.waitForFinished(10000) && p.exitCode() == 0, qPrintable(command));
            // The tools end their output with a line feed, which must not get into the key or the
            // attribute.
            outputs << QString::fromLatin1(p.readAllStandardOutput()).trimmed();
        }
        const QString publicKey = outputs.at(1);
        const QString signature = outputs.at(4);
        // The raw key has 32 bytes. Still wrapped in its DER header it would be longer and fail
        // here, before the updater is involved.
        QCOMPARE(QByteArray::fromBase64(publicKey.toLatin1()).size(), 32);
        QCOMPARE(QByteArray::fromBase64(signature.toLatin1()).size(), 64);
        // Ties the documented procedure to message(), including the absence of a line feed at the
        // end.
        QCOMPARE(readFile(m_env.path() + "/kalvor-0.9.3.msg"), message(installer));

        m_server.setBody("/files/kalvor-0.9.3.run", installer);
        announce("/files/kalvor-0.9.3.run", QStringLiteral("sig=\"%1\"").arg(signature));
        m_acceptNeed = true;
        m_acceptReady = true;
        // Uses the key printed by the commands in place of m_trustedKey, so the pair as a whole is
        // tested.
        QUpdater *u = makeUpdater(m_server.url(manifestPath), publicKey);
        QVERIFY(runCheck(u));
        QCOMPARE(m_log.last(), QStringLiteral("started"));
        QCOMPARE(opened(1), QStringList{downloaded()});
        QCOMPARE(QFileInfo(downloaded()).fileName(), QStringLiteral("kalvor-0.9.3.run"));
        delete u;
    }

    void unverifiedInstallerIsRefusedAndRemoved_data()
    {
        // "good", "other key", "other bytes", "version 0.9.2" (the right file signed for
        // another version), "file alone" (the bytes without the version), or the attribute
        QTest::addColumn<QString>("signature");
        QTest::addColumn<QString>("cmd");
        QTest::addColumn<bool>("served");
        QTest::addColumn<QString>("reason");
        // One text covers all signatures that are well-formed but do not fit, whatever the cause;
        // a missing or damaged one has its own.
        const QString mismatch = QStringLiteral("подпись не подходит к дистрибутиву версии 0.9.3");
        QTest::newRow("bad signature") << "other bytes" << QString() << true << mismatch;
        QTest::newRow("no signature")
            << QString() << QString() << true << "дистрибутив не подписан";
        // The "!" is outside the base64 alphabet, so the value is rejected as damaged before any
        // comparison with the file.
        QTest::newRow("malformed signature")
            << "c2lnbmF0dXJl!" << QString() << true << "подпись дистрибутива повреждена";
        QTest::newRow("signed with another key") << "other key" << QString() << true << mismatch;
        // The version is part of the signed message. Without it an old installer with its genuine
        // signature could be announced as a newer one.
        QTest::newRow("signed for 0.9.2, announced as 0.9.3")
            << "version 0.9.2" << QString() << true << mismatch;
        QTest::newRow("signature of the file alone")
            << "file alone" << QString() << true << mismatch;
        // The rows with a command carry a fitting signature, so the refusal can only be due to the
        // command.
        QTest::newRow("template naming another program")
            << "good"
            << "/usr/bin/xterm" << true << "недопустимая команда запуска «/usr/bin/xterm»";
        QTest::newRow("template with arguments")
            << "good"
            << "%1 /S" << true << "недопустимая команда запуска «%1 /S»";
        // The marker stands at the start, but what follows would turn the verified path into
        // another one, so a template that merely contains a marker is not enough.
        QTest::newRow("template hiding a second file")
            << "good"
            << "%1/../x" << true << "недопустимая команда запуска «%1/../x»";
        QTest::newRow("%file is not a marker")
            << "good"
            << "%file" << true << "недопустимая команда запуска «%file»";
        // The installer is not served, so what gets saved is the server's error page. Its hash
        // does not match the signed one, and the refusal reads like that of any other wrong file.
        QTest::newRow("error page stored as the installer")
            << "good" << QString() << false << mismatch;
    }

    // Refused once downloaded, before the user is asked to close the program for it.
    void unverifiedInstallerIsRefusedAndRemoved()
    {
        QFETCH(QString, signature);
        QFETCH(QString, cmd);
        QFETCH(bool, served);
        QFETCH(QString, reason);
        const QByteArray installer = installerBytes(4096);
        if (served)
            m_server.setBody("/files/setup.bin", installer);
        // Starts with the row's own value, so a null or malformed signature goes into the manifest
        // unchanged; the names below are replaced by real signatures.
        QString sig = signature;
        if (signature == "good")
            sig = sign(message(installer), m_secretKey);
        else if (signature == "other key")
            sig = sign(message(installer), m_otherSecretKey);
        else if (signature == "other bytes")
            sig = sign(message("other bytes"), m_secretKey);
        else if (signature == "version 0.9.2")
            sig = sign(message(installer, "0.9.2"), m_secretKey);
        else if (signature == "file alone")
            sig = sign(installer, m_secretKey);
        QString attributes;
        if (!sig.isNull())
            attributes = QStringLiteral("sig=\"%1\"").arg(sig);
        if (!cmd.isNull())
            attributes += QStringLiteral(" cmd=\"%1\"").arg(cmd);
        announce("/files/setup.bin", attributes);
        m_acceptNeed = true;
        m_acceptReady = true;
        QString dialogTitle;
        // Would cancel a file dialog if one came up. None may: the check comes before the user is
        // asked anything.
        std::unique_ptr<ModalAnswerer> noDialog(answerFileDialog(QString(), &dialogTitle, nullptr));
        QUpdater *u = makeUpdater();
        QVERIFY(runCheck(u));

        QCOMPARE(m_server.requestedTargets(),
                 (QStringList{manifestPath, QStringLiteral("/files/setup.bin")}));
        // Only the error follows the end of the download. There is no "ready", although
        // m_acceptReady is true.
        QCOMPARE(
            m_log.mid(m_log.indexOf("status:Загрузка завершена")),
            (QStringList{"status:Загрузка завершена", "error:" + launchError + ": " + reason}));
        QVERIFY(!noDialog->answered());
        QVERIFY(opened(0).isEmpty());
        QVERIFY(downloads().isEmpty());
        // downloads() lists files only; this also proves that the private folder is gone.
        QVERIFY(QDir(m_env.tempPath()).isEmpty());
        delete u;
    }

    void buildWithoutAKeyOffersNothing_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("no key") << QString();
        // One byte short of the 32 a key must have.
        QTest::newRow("key of the wrong length")
            << QString::fromLatin1(QByteArray(31, 'k').toBase64());
        QTest::newRow("key that is not base64") << QStringLiteral("not a key!");
    }

    void buildWithoutAKeyOffersNothing()
    {
        QFETCH(QString, key);
        const QByteArray installer = installerBytes(4096);
        m_server.setBody("/files/setup.bin", installer);
        // The update itself is valid and signed, so the missing key is the only reason left for it
        // to fail.
        announce("/files/setup.bin", signedAttributes(installer));
        m_acceptNeed = true;
        m_acceptReady = true;
        QUpdater *u = makeUpdater(m_server.url(manifestPath), key);
        QVERIFY(runCheck(u));
        // Nothing could be launched, so the server is not even asked.
        QCOMPARE(m_log, QStringList{"error:Ошибка обновления: в программе нет ключа проверки "
                                    "подписи"});
        // Gives a request that had been started anyway time to arrive.
        QTest::qWait(200);
        QVERIFY(m_server.requests().isEmpty());
        QVERIFY(downloads().isEmpty());
        // read all the same, the manifest offers no installer
        QCOMPARE(u->evaluateManifest(manifest(update(
                     version(0, 9, 3), linuxSources(source(signedAttributes(installer),
                                                           QStringLiteral("/files/setup.bin")))))),
                 3);
        delete u;
    }

    // The @...@ words stand for paths that exist only at run time; resolve() fills them in.
    void commandTemplateMarkers_data()
    {
        QTest::addColumn<QString>("cmd");
        QTest::addColumn<QString>("answer"); // typed into the dialog; "" cancels it
        QTest::addColumn<QString>("dialog"); // the dialog's caption; "" when none may show
        QTest::addColumn<QString>("opened"); // "" when nothing may be opened
        QTest::addColumn<bool>("error");
        QTest::newRow("no template: the installer itself") << QString() << ""
                                                           << ""
                                                           << "@INSTALLER@" << false;
        // The lowest-numbered marker is the one replaced, as QString::arg does it, so "%2" alone
        // works like "%1".
        QTest::newRow("lowest-numbered marker") << "%2"
                                                << ""
                                                << ""
                                                << "@INSTALLER@" << false;
        QTest::newRow("text without marker is refused") << "setup"
                                                        << ""
                                                        << ""
                                                        << "" << true;
        QTest::newRow("%FILE opens the picked file") << "%FILE"
                                                     << "@FILE@"
                                                     << "Выбор файла"
                                                     << "@FILE@" << false;
        // A cancelled dialog is a decision of the user and not an error: the log stops at "ready"
        // and nothing is opened.
        QTest::newRow("%FILE cancelled") << "%FILE"
                                         << ""
                                         << "Выбор файла"
                                         << "" << false;
        QTest::newRow("%DIR opens the picked folder") << "%DIR"
                                                      << "@DIR@"
                                                      << "Выбор каталога"
                                                      << "@DIR@" << false;
        QTest::newRow("%DIR cancelled") << "%DIR"
                                        << ""
                                        << "Выбор каталога"
                                        << "" << false;
        // Markers are case-sensitive. An answer is prepared, but the dialog must not appear to
        // take it.
        QTest::newRow("%file is refused without asking") << "%file"
                                                         << "@FILE@"
                                                         << ""
                                                         << "" << true;
    }

    void commandTemplateMarkers()
    {
        QFETCH(QString, cmd);
        QFETCH(QString, answer);
        QFETCH(QString, dialog);
        QFETCH(QString, opened);
        QFETCH(bool, error);
        // Takes its argument by value because replace() works in place. @INSTALLER@ is looked up
        // at the moment of the call: before the check downloaded() is still empty, so only later
        // calls give the installer's path.
        auto resolve = [this](QString s) {
            return s.replace("@INSTALLER@", downloaded())
                .replace("@FILE@", m_pickedFile)
                .replace("@DIR@", m_pickedFolder);
        };
        const QByteArray installer = installerBytes(4096);
        m_server.setBody("/files/setup.bin", installer);
        announce("/files/setup.bin", signedAttributes(installer, cmd));
        m_acceptNeed = true;
        m_acceptReady = true;
        QString title;
        std::unique_ptr<ModalAnswerer> answerer(answerFileDialog(resolve(answer), &title, nullptr));
        QUpdater *u = makeUpdater();
        QVERIFY(runCheck(u));

        QCOMPARE(answerer->answered(), !dialog.isEmpty());
        // An untouched title is a null string, which compares equal to the empty caption of the
        // rows without a dialog.
        QCOMPARE(title, dialog);
        // The fetched column hides the method of the same name, hence this->.
        QCOMPARE(this->opened(opened.isEmpty() ? 0 : 1),
                 opened.isEmpty() ? QStringList() : QStringList{resolve(opened)});
        QCOMPARE(m_log.contains("started"), !opened.isEmpty());
        if (error)
            QVERIFY2(m_log.last().startsWith("error:" + launchError + ": недопустимая команда"),
                     qPrintable(m_log.last()));
        else
            QCOMPARE(m_log.last(), opened.isEmpty() ? QString("ready") : QString("started"));
        delete u;
    }

    // Three things that may already lie at a predictable path: a plain file, a link that leads to
    // a file, and a link that leads nowhere.
    void whatLiesInTheTemporaryFolderIsNeverTouched_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("file") << "file";
        QTest::newRow("link to another file") << "link";
        QTest::newRow("dangling link") << "dangling";
    }

    void whatLiesInTheTemporaryFolderIsNeverTouched()
    {
        QFETCH(QString, kind);
        const QString victim = m_env.path() + "/victim.txt";
        const QString missing = m_env.path() + "/missing.txt";
        writeFile(victim, "keep me");
        // m_env.path() is not emptied between rows, so a file made by an earlier row would spoil
        // the check at the end.
        QFile::remove(missing);
        // At the name the manifest gives and at the name the program makes.
        const QStringList planted{tempFile("setup.bin"), tempFile("kalvor-0.9.3.bin")};
        // Opening a link for writing would reach its target: "link" would overwrite victim.txt and
        // "dangling" would create missing.txt. The checks after the update look at both.
        for (const QString &path : planted) {
            if (kind == "file")
                writeFile(path, "planted");
            else
                QVERIFY(QFile::link(kind == "link" ? victim : missing, path));
        }

        const QByteArray installer = installerBytes(8192);
        m_server.setBody("/files/setup.bin", installer);
        announce("/files/setup.bin", signedAttributes(installer));
        m_acceptNeed = true;
        m_acceptReady = true;
        QUpdater *u = makeUpdater();
        QVERIFY(runCheck(u));

        QCOMPARE(m_log.last(), QStringLiteral("started"));
        const QString localFile = downloaded();
        QCOMPARE(opened(1), QStringList{localFile});
        QCOMPARE(readFile(localFile), installer);
        for (const QString &path : planted) {
            // The entries themselves must survive as well: a link that had been replaced by a file
            // would no longer be a link.
            QCOMPARE(QFileInfo(path).isSymLink(), kind != "file");
            if (kind == "file")
                QCOMPARE(readFile(path), QByteArray("planted"));
        }
        QCOMPARE(readFile(victim), QByteArray("keep me"));
        QVERIFY(!QFile::exists(missing));
        delete u;
    }

    // Each row announces the installer under another path and gives the name expected on disk,
    // always kalvor-0.9.3 plus at most one extension.
    void installerNameIsTheProgramsOwn_data()
    {
        QTest::addColumn<QString>("path"); // where the manifest says the installer is
        QTest::addColumn<QString>("name"); // what it is saved as
        QTest::newRow("extension kept") << "/files/setup-0.9.3.exe"
                                        << "kalvor-0.9.3.exe";
        QTest::newRow("only the last extension") << "/files/kalvor.tar.gz"
                                                 << "kalvor-0.9.3.gz";
        QTest::newRow("no file name") << "/files/"
                                      << "kalvor-0.9.3";
        // "$(id)" holds characters that do not belong in an extension. It is dropped whole, so
        // nothing a shell might interpret gets into the name.
        QTest::newRow("extension that is not one") << "/files/setup.$(id)"
                                                   << "kalvor-0.9.3";
        // Decoded, the path contains "../" twice. Only its extension reaches the saved name, so
        // the file stays in the private folder.
        QTest::newRow("climbing out of the folder") << "/files/..%2F..%2Fvictim.txt"
                                                    << "kalvor-0.9.3.txt";
    }

    void installerNameIsTheProgramsOwn()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        const QByteArray installer = installerBytes(4096);
        // The installer is available both at the decoded path and where the dots lead, so the
        // download succeeds either way and the test comes down to the saved name.
        m_server.setBody(QUrl::fromPercentEncoding(path.toLatin1()), installer);
        m_server.setBody("/victim.txt", installer); // where the dots lead once resolved
        announce(path, signedAttributes(installer));
        m_acceptNeed = true;
        m_acceptReady = true;
        QUpdater *u = makeUpdater();
        QVERIFY(runCheck(u));
        QCOMPARE(m_log.last(), QStringLiteral("started"));
        QCOMPARE(QFileInfo(downloaded()).fileName(), name);
        QCOMPARE(readFile(downloaded()), installer);
        QCOMPARE(opened(1), QStringList{downloaded()});
        delete u;
    }

    void unusableTemporaryFolderGivesWayToTheSystems()
    {
        // The user's temporary folder is a file: the system's stands in.
        const QByteArray userTemp = qgetenv("TMPDIR");
        const QString notAFolder = m_env.path() + "/not-a-folder";
        writeFile(notAFolder, "x");
        // QDir::tempPath() reads TMPDIR at each call, so this takes effect at once, for the
        // updater as well as for the helpers here.
        qputenv("TMPDIR", QFile::encodeName(notAFolder));
        const QByteArray installer = installerBytes(4096);
        m_server.setBody("/files/setup.bin", installer);
        announce("/files/setup.bin", signedAttributes(installer));
        m_acceptNeed = true;
        m_acceptReady = true;
        QUpdater *u = makeUpdater();
        // /tmp is shared and may hold folders of other runs, so only what is new after the check
        // counts.
        const QStringList before = downloads(QStringLiteral("/tmp"));
        // The result is kept for later: a QVERIFY at this point could leave the function with
        // TMPDIR still pointing at the file.
        const bool ran = runCheck(u);
        qputenv("TMPDIR", userTemp);
        QStringList made = downloads(QStringLiteral("/tmp"));
        for (const QString &file : before)
            made.removeAll(file);
        // init() does not clean /tmp, so the new files go before the first check that could end
        // the test. rmdir() removes a folder only when it is empty.
        for (const QString &file : made) {
            QFile::remove(file);
            QDir().rmdir(QFileInfo(file).path());
        }
        QVERIFY(ran);
        QCOMPARE(m_log.last(), QStringLiteral("started"));
        QCOMPARE(made.size(), 1);
        QCOMPARE(opened(1), made);
        QCOMPARE(readFile(notAFolder), QByteArray("x"));
        delete u;
    }

    void boundsEndARequest_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("error"); // how the error text begins
        // The limits are the same in kind for both requests; the expected prefix tells in which of
        // them the check ended.
        for (const char *what : {"manifest above a mebibyte", "manifest that stalls"})
            QTest::newRow(what) << what << manifestError;
        for (const char *what : {"installer above 512 MiB", "installer that stalls"})
            QTest::newRow(what) << what << downloadError;
    }

    void boundsEndARequest()
    {
        QFETCH(QString, what);
        QFETCH(QString, error);
        // Shortens the time limit to well below the 3000 ms delays used below, so the stalled rows
        // end early.
        QSettings().setValue("update/timeout", 300);
        const QByteArray installer = installerBytes(64 * 1024);
        announce("/files/setup.bin", signedAttributes(installer));
        TestHttpServer::Response r;
        r.body = installer;
        // The description alone has 2 MiB, twice the limit. The manifest is otherwise complete, so
        // without the limit the check would reach the question.
        if (what == "manifest above a mebibyte") {
            // A usable manifest, were it not so long.
            r.body = manifest(update(
                version(0, 9, 3),
                description("ru", QString(2 * 1024 * 1024, 'x')) +
                    linuxSources(source("version=\"0\" revision=\"9\"", "/files/setup.bin"))));
            m_server.setResponse(manifestPath, r);
        } else if (what == "manifest that stalls") {
            // The late answer says 0.9.0 and would end the check as "not needed", which the
            // expected error tells apart from a time limit.
            r.delayMs = 3000;
            r.body = manifest(update(version(0, 9, 0), QString()));
            m_server.setResponse(manifestPath, r);
        } else if (what == "installer above 512 MiB") {
            // The size is only declared; the body stays at 64 KiB, so no large file has to be made
            // or sent.
            r.contentLength = 600LL * 1024 * 1024;
            m_server.setResponse("/files/setup.bin", r);
        } else {
            // The first half arrives and the second comes 3 s later. The limit must therefore act
            // on a pause within the answer, not only on the wait for its start.
            r.chunks = 2;
            r.chunkDelayMs = 3000;
            m_server.setResponse("/files/setup.bin", r);
        }
        m_acceptNeed = true;
        m_acceptReady = true;
        QUpdater *u = makeUpdater();
        // Without the bounds the full answer, 3 s later, would end the check another way.
        const bool ran = runCheck(u);
        // Removed before the first check, so that a failing row does not leave the short limit to
        // the tests that follow.
        QSettings().remove("update/timeout");
        QVERIFY(ran);
        QVERIFY2(m_log.last().startsWith("error:" + error), qPrintable(m_log.last()));
        // A failed download had exactly one question before it and no "ready"; a failed manifest
        // had neither.
        QVERIFY(m_log.filter(QRegularExpression("^(need|ready)")).size() ==
                (error == downloadError ? 1 : 0));
        QVERIFY(downloads().isEmpty());
        QVERIFY(QDir(m_env.tempPath()).isEmpty());
        QVERIFY(opened(0).isEmpty());
        delete u;
    }

    // A megabyte on the wire that inflates to a gibibyte: counted as it comes, it is refused
    // as too large at once, whatever the server sends.
    void compressedManifestIsCountedAsItComes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("gzip whatever was asked") << int(InflatingServer::CompressedAlways);
        QTest::newRow("gzip only when asked") << int(InflatingServer::CompressedIfAsked);
    }
    void compressedManifestIsCountedAsItComes()
    {
        QFETCH(int, mode);
        // 1LL << 30 bytes is one gibibyte after inflation. The 64-bit literal keeps the size out
        // of int arithmetic.
        InflatingServer server(1LL << 30, InflatingServer::Mode(mode));
        // A peak only ever grows, so the earlier tests are part of it and the difference is what
        // says something about this check.
        const qint64 peakBefore =
            InflatingServer::peakKilobytes(QCoreApplication::applicationPid());
        QUpdater *u = makeUpdater(server.url(manifestPath), m_trustedKey);
        QVERIFY(runCheck(u));
        const qint64 grown =
            InflatingServer::peakKilobytes(QCoreApplication::applicationPid()) - peakBefore;
        // The values are in kilobytes, so the limit is 100 MiB, about a tenth of the inflated
        // size. A check that held the whole answer in memory would exceed it.
        QVERIFY2(grown < 100 * 1024, qPrintable(QString::number(grown)));
        QCOMPARE(m_log.last(),
                 "error:" + manifestError + "The answer is larger than 1048576 bytes");
        // One entry: a single request, which did not offer to accept gzip.
        QCOMPARE(server.acceptEncodings(), QList<QByteArray>{"identity"});
        delete u;
    }

    void sourceWithoutAHostFailsTheDownload()
    {
        // The source is a bare file name without scheme or host. The manifest is still accepted
        // and the question asked; the fault appears only when the download begins.
        m_server.setBody(
            manifestPath,
            manifest(update(version(0, 9, 3), "<install><linux><source>setup.bin</source></linux>"
                                              "</install>")));
        m_acceptNeed = true;
        QUpdater *u = makeUpdater();
        QVERIFY(runCheck(u));
        QVERIFY2(m_log.last().startsWith("error:" + downloadError), qPrintable(m_log.last()));
        QVERIFY(downloads().isEmpty());
        delete u;
    }

    void downloadCutOffHalfWayStartsNothing()
    {
        const QByteArray installer = installerBytes(128 * 1024);
        TestHttpServer::Response cut;
        cut.body = installer;
        // The connection is cut after 64 KiB of 128 KiB, so half of the file has arrived when it
        // breaks.
        cut.cutAfter = 64 * 1024;
        cut.chunks = 2;
        cut.chunkDelayMs = 20;
        m_server.setResponse("/files/setup.bin", cut);
        announce("/files/setup.bin", signedAttributes(installer));
        m_acceptNeed = true;
        m_acceptReady = true;
        QUpdater *u = makeUpdater();
        QVERIFY(runCheck(u));

        // "end" comes on a failed download too, so a progress dialog is closed before the error is
        // reported.
        QCOMPARE(m_log.mid(m_log.indexOf("status:Загрузка обновления")).mid(0, 3),
                 (QStringList{"status:Загрузка обновления", "start", "end"}));
        QVERIFY2(m_log.last().startsWith("error:" + downloadError), qPrintable(m_log.last()));
        QVERIFY(!m_log.contains("ready"));
        QVERIFY(opened(0).isEmpty());
        // A cut-off installer is of no use: nothing of it is left behind.
        QVERIFY(downloads().isEmpty());
        QVERIFY(QDir(m_env.tempPath()).isEmpty());
        delete u;
    }

    void decliningTheNewVersionDownloadsNothing()
    {
        m_server.setBody("/files/setup.bin", "installer");
        // Carries no signature, yet the version is offered: signatures are looked at only after
        // the download.
        announce("/files/setup.bin", QString());
        QUpdater *u = makeUpdater();
        QVERIFY(runCheck(u));
        QCOMPARE(m_log.last(), QStringLiteral("need:Новая версия"));
        QCOMPARE(m_server.requestedTargets(), QStringList{manifestPath});
        QVERIFY(downloads().isEmpty());

        m_log.clear();
        // A no must free the updater. Were it still marked busy, this call would be ignored and
        // the wait would run out.
        QVERIFY(runCheck(u));
        QCOMPARE(m_server.requestedTargets(), (QStringList{manifestPath, manifestPath}));
        delete u;
    }

    void decliningTheConfirmationKeepsTheInstaller()
    {
        const QByteArray installer = installerBytes(8192);
        m_server.setBody("/files/setup.bin", installer);
        announce("/files/setup.bin", signedAttributes(installer));
        // Only the first question is accepted; m_acceptReady keeps its no from init().
        m_acceptNeed = true;
        QUpdater *u = makeUpdater();
        // The check is over before the question: a new one may start while it is asked.
        m_onReady = [this, u] {
            // The second check has to stop at its question, or it would download the installer
            // again.
            m_acceptNeed = false;
            u->checkUpdates();
        };
        QVERIFY(runCheck(u));
        // runCheck() already returns at the first check's "ready", so the end of the second one is
        // awaited separately.
        QVERIFY(QTest::qWaitFor([this] { return m_log.count("need:Новая версия") == 2; }, 5000));
        QCOMPARE(m_server.requestedTargets(),
                 (QStringList{manifestPath, "/files/setup.bin", manifestPath}));
        QVERIFY(opened(0).isEmpty());
        QVERIFY(m_log.filter("error:").isEmpty());
        // An installer that passed its check is kept after a no, unlike one that was refused or
        // cut off.
        QCOMPARE(readFile(downloaded()), installer);
        delete u;
    }

    void statusBarShowsTheStepsAndClearsThem()
    {
        m_server.setBody(manifestPath, manifest(update(version(0, 9, 0), QString())));
        QStatusBar bar;
        QUpdater *u = makeUpdater();
        u->attachStatusBar(&bar, 100);
        auto *label = bar.findChild<QLabel *>();
        auto *progress = bar.findChild<QProgressBar *>();
        QVERIFY(label && progress);
        // The bar is never shown, so isVisible() would be false in any case. isHidden() tells
        // whether the widget itself was hidden.
        QVERIFY(label->isHidden() && progress->isHidden());
        QCOMPARE(progress->maximumWidth(), 200);

        QStatusBar second;
        // An updater serves one bar: the second call adds no widgets to the other one.
        u->attachStatusBar(&second, 100);
        QVERIFY(!second.findChild<QLabel *>());

        QVERIFY(runCheck(u));
        QCOMPARE(label->text(), notNeeded);
        QVERIFY(!label->isHidden());
        QVERIFY(progress->isHidden());
        // The text has to vanish by itself after the end of the check; the macro keeps the event
        // loop running while it polls.
        QTRY_VERIFY_WITH_TIMEOUT(label->isHidden(), 2000);
        QVERIFY(label->text().isEmpty());

        // The slot is protected, so it is called by name. 30,000,000 × 100 is 3,000,000,000, above
        // the int limit of 2,147,483,647.
        QMetaObject::invokeMethod(u, "onDataReadProgress", Q_ARG(int, 30000000),
                                  Q_ARG(int, 40000000));
        QCOMPARE(progress->value(), 75); // no overflow of done × 100
        QMetaObject::invokeMethod(u, "onDataReadProgress", Q_ARG(int, 5000), Q_ARG(int, 0));
        QCOMPARE(progress->maximum(), 0); // size unknown: busy indicator
        delete u;
    }

    void questionShowsTheDescriptionAsPlainText_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("shown"); // what the description area holds
        const QString picture = "/nonexistent/kalvor-picture.png";
        const QString html = "<h1>Важно</h1><a href=\"http://127.0.0.1:9/x\">ссылка</a>"
                             "<img src=\"file://" +
                             picture + "\">";
        // Heading, link and image must all appear as source text. Read as rich text, the view
        // would hold only the visible words.
        QTest::newRow("markup appears as written") << html << html;
        QTest::newRow("a long one is cut") << QString(100000, 'x') << QString(2000, 'x') + "…";
        // 2,005 characters, of which the first 2,000 remain, so the word at the end is cut off and
        // only line breaks are left before the ellipsis.
        const QString lines = QString(2000, '\n') + "Конец";
        QTest::newRow("2,000 line breaks scroll") << lines << lines.left(2000) + "…";
    }

    // The real box on a screen of 800 x 600: the description scrolls inside it, and the
    // question and both buttons show within it, whatever the server sent.
    void questionShowsTheDescriptionAsPlainText()
    {
        QFETCH(QString, description);
        QFETCH(QString, shown);
        KalvorApplication app;
        QString text;
        QStringList outside;
        QRect frame;
        // -1 means that the box was never examined, which the check for a scroll range above 0
        // would reveal.
        int scrollRange = -1;
        // Runs while onNeedUpdate() is still waiting in the box. All measurements are copied out
        // before the click, because the box may be gone afterwards.
        ModalAnswerer answerer([&](QWidget *w) {
            auto *box = qobject_cast<UpdateQuestion *>(w);
            if (!box)
                return;
            text = box->descriptionView()->toPlainText();
            frame = box->frameGeometry();
            scrollRange = box->descriptionView()->verticalScrollBar()->maximum();
            const QRect inside = box->rect();
            auto *buttons = box->findChild<QDialogButtonBox *>();
            for (QWidget *part : {static_cast<QWidget *>(box->questionLabel()),
                                  static_cast<QWidget *>(box->descriptionView()),
                                  static_cast<QWidget *>(buttons->button(QDialogButtonBox::Yes)),
                                  static_cast<QWidget *>(buttons->button(QDialogButtonBox::No))}) {
                // Converts each part to the coordinates of the box, where its own rect() starts at
                // 0, 0. A part with less than 10 pixels of height counts as squeezed out of sight
                // even if it lies inside.
                const QRect r(part->mapTo(box, QPoint(0, 0)), part->size());
                if (!part->isVisible() || !inside.contains(r) || r.height() < 10)
                    outside << part->metaObject()->className();
            }
            buttons->button(QDialogButtonBox::No)->click();
        });
        bool update = false;
        // Returns only once the box has been answered, so the results can be checked right after
        // it.
        app.onNeedUpdate(description, &update);
        QVERIFY(answerer.answered());
        QVERIFY(!update);
        QCOMPARE(text, shown);
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(", ")));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(frame.height() <= screen.height() && frame.width() <= screen.width(),
                 qPrintable(QStringLiteral("%1x%2").arg(frame.width()).arg(frame.height())));
        // Only the row with 2,000 line breaks is sure to need more height than the view has; the
        // others may fit.
        if (description.count('\n') > 100)
            QVERIFY(scrollRange > 0);
        // Showing the description must not open anything, although one row contains a link.
        QVERIFY(m_env.openedFiles().isEmpty());
        app.releaseWidgets();
    }

    void cancelledProgressStaysHiddenUntilTheDownloadEnds()
    {
        KalvorApplication app;
        app.updateProgressStart();
        // 0 of 0 is the report with which a request starts, when the size is not known yet.
        app.updateProgress(0, 0);
        QProgressDialog *dialog = app.progressDialog();
        QVERIFY(dialog && dialog->isVisible());
        // The dialog has one button, the one for cancelling, so searching by base class finds it.
        dialog->findChild<QAbstractButton *>()->click();
        QVERIFY(dialog->isHidden());
        // Long enough into the download for the dialog's own estimate to want it shown.
        QTest::qWait(100);
        // Ten reports from 1,000 to 91,000 of 100,000. The last stays below the total, since
        // reaching it could hide the dialog by itself and prove nothing.
        for (int done = 1; done < 100; done += 10) {
            app.updateProgress(done * 1000, 100000);
            QCoreApplication::processEvents();
            QVERIFY2(dialog->isHidden(), qPrintable(QString::number(done)));
        }
        app.updateProgressEnd();
        // The dialog is dropped at the end, and with it the memory of the cancellation.
        QVERIFY(!app.progressDialog());
        // The next download shows its own dialog again.
        app.updateProgressStart();
        QVERIFY(app.progressDialog()->isVisible());
        app.updateProgressEnd();
        app.releaseWidgets();
    }

    void applicationAsksAndShowsTheDownloadOverTheWindow()
    {
        const QByteArray installer = installerBytes(256 * 1024);
        TestHttpServer::Response slow;
        slow.body = installer;
        slow.chunks = 8;
        slow.chunkDelayMs = 30;
        m_server.setResponse("/files/setup.bin", slow);
        announce("/files/setup.bin", signedAttributes(installer));

        KalvorApplication app;
        // Built without makeUpdater(), whose lambdas would write their own answers next to those
        // of the application.
        auto *u = new QUpdater(0, 9, 0, m_server.url(manifestPath), "ru", this, m_trustedKey);
        bool started = false;
        connect(u, &QUpdater::updateStarted, this, [&started] { started = true; });
        // As the start-up routine does: the check first, then the connections.
        u->checkUpdates();
        // Connecting after checkUpdates() works because the question and the data come later, from
        // the event loop.
        connect(u, &QUpdater::needUpdate, &app, &KalvorApplication::onNeedUpdate);
        connect(u, &QUpdater::updateReady, &app, &KalvorApplication::onUpdateReady);
        connect(u, &QUpdater::startProgress, &app, &KalvorApplication::updateProgressStart);
        connect(u, &QUpdater::dataReadProgress, &app, &KalvorApplication::updateProgress);
        connect(u, &QUpdater::endProgress, &app, &KalvorApplication::updateProgressEnd);

        // Watches the windows as a user would and answers every question with Yes.
        QStringList questions;
        int progressSeen = 0;
        int maximumSeen = 0;
        QTimer watcher;
        // The timer keeps firing inside the nested event loops of the modal boxes, which is what
        // lets it answer them while the updater waits for the reply.
        connect(&watcher, &QTimer::timeout, this, [&] {
            bool progressShown = false;
            // A pass of its own before the questions, so that each can be recorded together with
            // whether a progress dialog was showing at the time.
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *p = qobject_cast<QProgressDialog *>(w); p && p->isVisible()) {
                    progressShown = true;
                    maximumSeen = qMax(maximumSeen, p->maximum());
                }
            }
            progressSeen += progressShown ? 1 : 0;
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (!w->isVisible())
                    continue;
                const QString progress = progressShown ? "progress" : "";
                // The confirmation is a QMessageBox and the offer an UpdateQuestion, so they are
                // read and answered in different ways.
                if (auto *box = qobject_cast<QMessageBox *>(w)) {
                    questions << box->windowTitle() + "|" + box->text() + "|" + progress;
                    box->button(QMessageBox::Yes)->click();
                } else if (auto *question = qobject_cast<UpdateQuestion *>(w)) {
                    questions << question->windowTitle() + "|" +
                                     question->descriptionView()->toPlainText() + "\n" +
                                     question->questionLabel()->text() + "|" + progress;
                    question->findChild<QDialogButtonBox *>()
                        ->button(QDialogButtonBox::Yes)
                        ->click();
                }
            }
        });
        watcher.start(10);
        QVERIFY(QTest::qWaitFor([&] { return started; }, 8000));
        watcher.stop();

        // Both entries end in an empty third field: no progress dialog was on screen during either
        // question.
        QCOMPARE(questions,
                 (QStringList{"Обнаружена новая версия программы|Новая версия\nЗапустить "
                              "обновление?|",
                              "Подтверждение обновления|Для установки обновления необходимо "
                              "закрыть приложение. Продолжить?|"}));
        // Seen on at least two ticks, so the dialog stayed up during the download and did not just
        // flash by.
        QVERIFY2(progressSeen >= 2, qPrintable(QString::number(progressSeen)));
        // The range of the dialog is in bytes, so its largest maximum is the size of the
        // installer.
        QCOMPARE(maximumSeen, installer.size());
        QVERIFY(!app.progressDialog());
        QCOMPARE(opened(1), QStringList{downloaded()});
        delete u;
        app.releaseWidgets();
    }

    void applicationSaysWhyAnAgreedUpdateIsRefused_data()
    {
        QTest::addColumn<QString>("manifestKind"); // "signed", "badly signed", "broken"
        QTest::addColumn<QString>("cmd");
        QTest::addColumn<bool>("agree");
        QTest::addColumn<QString>("shown"); // the error box's text; "" when none may show
        // Added to the error in the box: after saying yes the user expects the program to close
        // and has to learn that it goes on.
        const QString kept = QStringLiteral("\nПрограмма продолжает работу, проект не изменен.");
        QTest::newRow("bad signature after yes")
            << "badly signed" << QString() << true
            << launchError + ": подпись не подходит к дистрибутиву версии 0.9.3" + kept;
        QTest::newRow("bad command after yes")
            << "signed"
            << "%1 /S" << true << launchError + ": недопустимая команда запуска «%1 /S»" + kept;
        QTest::newRow("declined: nothing to say") << "badly signed" << QString() << false << "";
        // The manifest fails before the user has agreed to anything, so no box may interrupt the
        // work.
        QTest::newRow("a check that fails stays silent") << "broken" << QString() << true << "";
    }

    void applicationSaysWhyAnAgreedUpdateIsRefused()
    {
        QFETCH(QString, manifestKind);
        QFETCH(QString, cmd);
        QFETCH(bool, agree);
        QFETCH(QString, shown);
        const QByteArray installer = installerBytes(8192);
        m_server.setBody("/files/setup.bin", installer);
        // A body that is not well-formed, sent with status 503; the parser's error is what ends
        // the check.
        if (manifestKind == "broken")
            m_server.setBody(manifestPath, "<html>Service unavailable", 503);
        else
            announce("/files/setup.bin",
                     manifestKind == "signed"
                         ? signedAttributes(installer, cmd)
                         : QStringLiteral("sig=\"%1\"").arg(sign(message("other"), m_secretKey)));

        KalvorApplication app;
        auto *u = new QUpdater(0, 9, 0, m_server.url(manifestPath), "ru", this, m_trustedKey);
        // wired as the start-up routine wires it
        u->checkUpdates();
        connect(u, &QUpdater::needUpdate, &app, &KalvorApplication::onNeedUpdate);
        connect(u, &QUpdater::updateReady, &app, &KalvorApplication::onUpdateReady);
        connect(u, &QUpdater::onError, &app, [&app](const QString &t) { app.updateFailed(t); });
        bool ended = false;
        // Connected after the application's handler. Qt calls direct connections in the order they
        // were made, so this turns true only when updateFailed() has returned.
        connect(u, &QUpdater::onError, this, [&ended] { ended = true; });
        // Also connected after onNeedUpdate(), so *update already holds the user's answer. After a
        // no nothing else would end the wait.
        connect(u, &QUpdater::needUpdate, this,
                [&ended](const QString &, bool *update) { ended = ended || !*update; });

        QStringList boxes;
        QTimer watcher;
        connect(&watcher, &QTimer::timeout, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (!w->isVisible())
                    continue;
                if (auto *question = qobject_cast<UpdateQuestion *>(w)) {
                    question->findChild<QDialogButtonBox *>()
                        ->button(agree ? QDialogButtonBox::Yes : QDialogButtonBox::No)
                        ->click();
                } else if (auto *box = qobject_cast<QMessageBox *>(w)) {
                    // Each box is recorded before it is closed, so one that comes up unexpectedly
                    // appears in the comparison as well.
                    boxes << box->windowTitle() + "|" + box->text();
                    box->buttons().first()->click();
                }
            }
        });
        watcher.start(10);
        QVERIFY(QTest::qWaitFor([&] { return ended; }, 8000));
        watcher.stop();

        // The whole list is compared, so the error has to appear exactly once.
        QCOMPARE(boxes,
                 shown.isEmpty() ? QStringList() : QStringList{"Ошибка обновления|" + shown});
        QVERIFY(downloads().isEmpty());
        QVERIFY(opened(0).isEmpty());
        delete u;
        app.releaseWidgets();
    }

private:
    // Declared first, so it is constructed before the server and destroyed after the other
    // members.
    TestEnvironment m_env;
    TestHttpServer m_server;
    // The base64 public half that matches m_secretKey.
    QString m_trustedKey;
    QByteArray m_secretKey;
    QByteArray m_otherSecretKey;
    QString m_pickedFolder;
    QString m_pickedFile;
    // Signal entries in the order they came. Tests that run several checks clear it in between.
    QStringList m_log;
    QList<Progress> m_progress;
    // Set back by init() only, so it keeps counting across several checks in one test.
    int m_requests = 0;
    bool m_acceptNeed = false;
    bool m_acceptReady = false;
    // Lets a test act while the confirmation is being asked; emptied by its single use.
    std::function<void()> m_onReady;
};

// Supplies main() with a QApplication, which the dialogs and the status bar need. The class is
// declared in a .cpp file, so the moc output has to be included after it.
QTEST_MAIN(TestUpdater)
#include "tst_updater.moc"
