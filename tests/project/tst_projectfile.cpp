/*
 * Checks how project records are written to disk and read back: the exact bytes, the text returned
 * in place of a record when a file is refused, and what stays on the disk when a write fails. The
 * tests write into one shared temporary folder under different names, except where a folder's mode
 * or file system has to change. Cases that need a size limit or another user run in a forked
 * child, which answers by exit code, and the parent then reads the files back.
 */
#include "projectfile.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QJSEngine>
#include <QJsonDocument>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The marker keeps an unreadable file from passing for an empty one.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A failed check in here is recorded but returns to the calling test, which goes on. The file is
// closed on return, so the bytes have left QFile's buffer before ProjectFile reads them.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// Runs body in a child process and returns its exit code, so that limits and a changed user
// stay out of the test process.
int inChild(const std::function<int()> &body)
{
    // The child ends with _exit(), which runs no destructors, so the temporary folders known to
    // its copy of the process are not removed under the parent.
    const pid_t pid = fork();
    if (pid == 0)
        _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal gives 100 plus its number, for example 111 for signal 11, apart
    // from the small codes the bodies return.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

QString dataPath(const QString &name)
{
    return qEnvironmentVariable("KALVOR_SOURCE_DIR") + "/tests/project/data/" + name;
}

// The record as the scene hands it over: a script object converted by the engine.
QVariant scriptRecord(QJSEngine &engine)
{
    return engine.evaluate(QString::fromUtf8(readAll(dataPath("record.js")))).toVariant();
}

} // namespace

class TestProjectFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_fixture = dataPath("small.epr");
        QVERIFY(QFile::exists(m_fixture));
    }

    void writesTheHandWrittenLayout()
    {
        QJSEngine engine;
        const QString path = m_dir.filePath("layout.epr");
        QVERIFY(ProjectFile::save(path, scriptRecord(engine)));
        QCOMPARE(QString::fromUtf8(readAll(path)), QString::fromUtf8(readAll(m_fixture)));
        // Compared again as bytes, since decoding can turn different invalid bytes into the same
        // replacement character.
        QCOMPARE(readAll(path), readAll(m_fixture));
    }

    void dateIsLocalWallClockTime_data()
    {
        QTest::addColumn<QVariant>("date");
        QTest::addColumn<QString>("stored");
        // The 999 milliseconds must be cut, not rounded up to 16 seconds. In a zone three hours
        // ahead of UTC the second row passes 20:30:15 and must still store 23:30:15.
        const QDateTime local(QDate(2015, 3, 5), QTime(23, 30, 15, 999));
        QTest::newRow("local, fraction dropped") << QVariant(local) << "2015-03-05T23:30:15";
        QTest::newRow("UTC instant") << QVariant(local.toUTC()) << "2015-03-05T23:30:15";
        QTest::newRow("text from a file")
            << QVariant("2014-07-15T00:00:00") << "2014-07-15T00:00:00";
    }
    void dateIsLocalWallClockTime()
    {
        QFETCH(QVariant, date);
        QFETCH(QString, stored);
        const QVariantMap record{{"signature", ProjectFile::signature()}, {"date", date}};
        const QString path = m_dir.filePath("date.epr");
        QVERIFY(ProjectFile::save(path, record));
        const QVariant loaded = ProjectFile::load(path);
        QCOMPARE(loaded.toMap().value("date").toString(), stored);
    }

    void roundTripKeepsEveryKey()
    {
        QJSEngine engine;
        QVariantMap record = scriptRecord(engine).toMap();
        record.insert("extra", QVariantMap{{"kept", true}, {"none", QVariant()}});
        record.insert("hashed", QVariantHash{{"b", 2}, {"a", QVariantHash{{"c", "d"}}}});
        const QString path = m_dir.filePath("round.epr");
        QVERIFY(ProjectFile::save(path, record));
        const QVariant loaded = ProjectFile::load(path);
        QCOMPARE(loaded.userType(), int(QMetaType::QJsonObject));
        const QVariantMap map = loaded.toMap();
        // Both maps keep their keys sorted, so this compares the key sets whatever the order in
        // the file.
        QCOMPARE(map.keys(), record.keys());
        QCOMPARE(map.value("date").toString(), QStringLiteral("2014-07-15T00:00:00"));
        QCOMPARE(map.value("number").toInt(), 12);
        const QVariantList spec = map.value("spec").toList();
        QCOMPARE(spec.size(), 2);
        const QVariantMap radiator = spec.at(0).toMap();
        // The types are checked because toInt() and toBool() would also accept a value stored as
        // another type.
        QCOMPARE(radiator.value("sectionCount").userType(), int(QMetaType::QString));
        QCOMPARE(radiator.value("patina").userType(), int(QMetaType::Bool));
        QCOMPARE(radiator.value("ralColor").toInt(), 204);
        QCOMPARE(spec.at(1).toMap().value("caption").toString(),
                 QStringLiteral("Комплект 3/4\" прямой\nЦвет: темная бронза, размер: 1/2\u201d"));
        QCOMPARE(map.value("extra").toMap().value("kept").toBool(), true);
        // contains() is needed since value() gives no usable difference between an absent key and
        // a stored null.
        QVERIFY(map.value("extra").toMap().contains("none"));
        const QVariantMap hashed = map.value("hashed").toMap();
        QCOMPARE(hashed.value("b").toInt(), 2);
        QCOMPARE(hashed.value("a").toMap().value("c").toString(), QStringLiteral("d"));
    }

    void recordThatIsNoObjectGivesAnEmptyObject()
    {
        const QString path = m_dir.filePath("list.epr");
        QVERIFY(ProjectFile::save(path, QVariantList{1, 2}));
        QCOMPARE(readAll(path), QByteArray("{\n}\n"));
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        // The expected texts come from Qt's own parser run on the same bytes, so they follow its
        // wording.
        QJsonParseError empty;
        QJsonDocument::fromJson(QByteArray(), &empty);
        QJsonParseError cut;
        QJsonDocument::fromJson("{\"signature\": \"KALVOR_V1\"", &cut);
        QTest::newRow("empty file") << QByteArray() << empty.errorString();
        QTest::newRow("cut off") << QByteArray("{\"signature\": \"KALVOR_V1\"")
                                 << cut.errorString();
        QTest::newRow("other letter case")
            << QByteArray("{\"signature\": \"kalvor_V1\", \"spec\": []}") << "Invalid file format";
        QTest::newRow("no signature") << QByteArray("{\"spec\": []}") << "Invalid file format";
        QTest::newRow("signature not text")
            << QByteArray("{\"signature\": [\"KALVOR_V1\"]}") << "Invalid file format";
        QTest::newRow("array") << QByteArray("[{\"signature\": \"KALVOR_V1\"}]")
                               << "Invalid file format";
    }
    void refusals()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QVERIFY(!message.isEmpty());
        const QString path = m_dir.filePath("refused.epr");
        writeAll(path, content);
        const QVariant result = ProjectFile::load(path);
        // load() reports a refusal as a string and a record as a QJsonObject, so the type of the
        // result tells them apart.
        QCOMPARE(result.userType(), int(QMetaType::QString));
        QCOMPARE(result.toString(), message);
    }

    void unreadableFileGivesTheSystemText_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << m_dir.filePath("missing.epr") << "No such file or directory";
        // root reads any file, but not a folder
        QTest::newRow("folder") << m_dir.path() << "file to open is a directory";
    }
    void unreadableFileGivesTheSystemText()
    {
        QFETCH(QString, path);
        QFETCH(QString, message);
        QCOMPARE(ProjectFile::load(path), QVariant(message));
    }

    void pathThatCannotBeWritten()
    {
        const QString regular = m_dir.filePath("regular.txt");
        writeAll(regular, "x");
        // A path below a regular file cannot be created by root either, unlike one barred by
        // permission bits.
        QVERIFY(!ProjectFile::save(regular + "/below.epr", QVariantMap{{"a", 1}}));
        QCOMPARE(readAll(regular), QByteArray("x"));
    }

    void failedWriteLeavesTheEarlierFile()
    {
        const QString path = m_dir.filePath("earlier.epr");
        const QVariantMap small{{"signature", ProjectFile::signature()}};
        QVERIFY(ProjectFile::save(path, small));
        const QByteArray earlier = readAll(path);
        const QVariantMap large{{"signature", ProjectFile::signature()},
                                {"title", QString(4096, QChar('x'))}};
        // A file size limit makes the write fail after the file was opened.
        const int code = inChild([&] {
            // By default SIGXFSZ would kill the child at the limit; ignored, it lets the write
            // fail with an error that save() has to report.
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit{256, 256};
            setrlimit(RLIMIT_FSIZE, &limit);
            return ProjectFile::save(path, large) ? 1 : 0;
        });
        QCOMPARE(code, 0);
        QCOMPARE(readAll(path), earlier);
        // The pattern also catches leftovers whose names start with earlier.epr, so a temporary
        // file that was not removed fails the test.
        QCOMPARE(QDir(m_dir.path()).entryList({"earlier.epr*"}, QDir::Files | QDir::Hidden),
                 QStringList{"earlier.epr"});
    }

    // A file the user may write, in a folder where no temporary file can be made.
    void writableFileInLockedFolder()
    {
        // A folder of its own directly under /tmp, since its mode is changed and the user nobody
        // must be able to reach it.
        QTemporaryDir shared(QStringLiteral("/tmp/kalvor-locked-XXXXXX"));
        QVERIFY(shared.isValid());
        const QString path = shared.filePath("project.epr");
        const QString foreign = shared.filePath("foreign.epr");
        writeAll(path, "old");
        writeAll(foreign, "theirs");
        // Permission bits do not hold root back, so as root the child changes to nobody, who
        // therefore has to own the project file.
        const bool root = geteuid() == 0;
        const uid_t nobody = 65534;
        if (root) {
            QCOMPARE(chown(path.toLocal8Bit().constData(), nobody, nobody), 0);
            chmod(path.toLocal8Bit().constData(), 0644);
        }
        chmod(foreign.toLocal8Bit().constData(), 0444);
        chmod(shared.path().toLocal8Bit().constData(), 0555);
        const QVariantMap record{{"signature", ProjectFile::signature()}};
        const int code = inChild([&] {
            // The group goes first, because the process may no longer change it once it has given
            // up root.
            if (root && (setgid(nobody) != 0 || setuid(nobody) != 0))
                return 2;
            // 0 means both outcomes are right; 1 is a failed save of the project, 4 a write to the
            // read-only file, 5 both.
            int result = ProjectFile::save(path, record) ? 0 : 1;
            if (ProjectFile::save(foreign, record))
                result |= 4;
            return result;
        });
        // Made writable again before the checks, which return on failure, so the folder can be
        // removed.
        chmod(shared.path().toLocal8Bit().constData(), 0755);
        QCOMPARE(code, 0);
        QCOMPARE(readAll(path), ProjectFile::serialize(record));
        QCOMPARE(readAll(foreign), QByteArray("theirs"));
    }

    // The same in-place write on a full disk: a project that needs more room fails and leaves
    // every old byte; one that fits in the old room is written.
    void writableFileInLockedFolderOnAFullDisk()
    {
        if (geteuid() != 0)
            QSKIP("mounting a small file system needs root");
        QTemporaryDir mountPoint(QStringLiteral("/tmp/kalvor-full-XXXXXX"));
        QVERIFY(mountPoint.isValid());
        const QByteArray where = mountPoint.path().toLocal8Bit();
        if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", where}) != 0)
            QSKIP("no tmpfs can be mounted here");
        // Declared after mountPoint, so it unmounts before that folder is removed, also when a
        // check returns early.
        const auto unmount = qScopeGuard([&] { QProcess::execute("umount", {where}); });

        const QString path = mountPoint.filePath("project.epr");
        const QVariantMap old{{"signature", ProjectFile::signature()},
                              {"title", QString(3500, QChar('o'))}};
        QVERIFY(ProjectFile::save(path, old));
        const QByteArray earlier = readAll(path);
        const uid_t nobody = 65534;
        QCOMPARE(chown(path.toLocal8Bit().constData(), nobody, nobody), 0);
        // the rest of the disk taken
        QFile filler(mountPoint.filePath("filler"));
        // Unbuffered, so that a full disk shows in the result of write() at once and ends the
        // loop.
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
        filler.close();
        chmod(where.constData(), 0555);

        // With 4096-byte pages the old file fits in one, while 12000 characters need three, two
        // more than the full disk can give.
        const QVariantMap larger{{"signature", ProjectFile::signature()},
                                 {"title", QString(12000, QChar('n'))}};
        const QVariantMap smaller{{"signature", ProjectFile::signature()}, {"title", "s"}};
        // Codes: 2 the user could not be changed, 1 the larger save succeeded, 3 it failed but
        // altered the old bytes, 4 the smaller save failed.
        const int code = inChild([&] {
            if (setgid(nobody) != 0 || setuid(nobody) != 0)
                return 2;
            if (ProjectFile::save(path, larger))
                return 1;
            if (readAll(path) != earlier)
                return 3;
            return ProjectFile::save(path, smaller) ? 0 : 4;
        });
        chmod(where.constData(), 0755);
        QCOMPARE(code, 0);
        QCOMPARE(readAll(path), ProjectFile::serialize(smaller));
    }

    // A pipe or a device is refused at once instead of blocking the program in the read.
    void notARegularFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("pipe") << m_dir.filePath("pipe.epr");
        QTest::newRow("device") << QStringLiteral("/dev/zero");
    }
    void notARegularFile()
    {
        QFETCH(QString, path);
        // No writer opens the pipe, so a plain open for reading would wait without end; /dev/zero
        // would open, but its data does not end.
        if (path.endsWith("pipe.epr"))
            QCOMPARE(mkfifo(path.toLocal8Bit().constData(), 0644), 0);
        QCOMPARE(ProjectFile::load(path), QVariant(QStringLiteral("Not a regular file")));
    }

private:
    TestEnvironment m_env;
    QTemporaryDir m_dir;
    QString m_fixture;
};

QTEST_GUILESS_MAIN(TestProjectFile)
#include "tst_projectfile.moc"
