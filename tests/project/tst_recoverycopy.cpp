// The recovery copy of a changed project: one per running program, offered only once that
// program has gone, and the guard of a project file that must be rewritten in place.
#include "kalvorapplication.h"
#include "mainwindowharness.h"
#include "projectfile.h"
#include "recoverycopy.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QVariantMap project(const QString &title, int rows)
{
    QVariantList spec;
    for (int i = 0; i < rows; ++i)
        spec << QVariantMap{{"id", 0},
                            {"isAddons", true},
                            {"articul", "0320-1057S000"},
                            {"amount", i + 1},
                            {"caption", QString(200, QChar('a' + i % 26))}};
    return {
        {"signature", ProjectFile::signature()}, {"title", title}, {"number", 7}, {"spec", spec}};
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestRecoveryCopy : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { MainWindowHarness::setApplicationIdentity(); }

    void init() { QDir(m_env.dataHome()).removeRecursively(); }

    // A copy is this program's while it runs: only a copy whose program has gone is offered,
    // the newest first, and only one for the file asked about.
    void onlyACopyWhoseProgramHasGoneIsOffered()
    {
        RecoveryCopy running;
        QVERIFY(running.write(project("Идёт", 1), "/проекты/идёт.epr", "s1"));
        RecoveryCopy other;
        QCOMPARE(other.adoptOrphan().path, QString());

        {
            RecoveryCopy ended;
            QVERIFY(ended.write(project("Брошен", 2), "/проекты/брошен.epr", "s2"));
        }
        QCOMPARE(other.adoptOrphan("/проекты/другой.epr").path, QString());
        const RecoveryCopy::Found found = other.adoptOrphan("/проекты/брошен.epr");
        QVERIFY(!found.path.isEmpty());
        QCOMPARE(found.projectFile, QStringLiteral("/проекты/брошен.epr"));
        QCOMPARE(found.fileStamp, QStringLiteral("s2"));
        QVERIFY(qAbs(found.written.secsTo(QDateTime::currentDateTime())) < 600);
        const QJsonObject record = found.record.toJsonObject();
        QCOMPARE(record.value("title").toString(), QStringLiteral("Брошен"));
        QCOMPARE(record.value("spec").toArray().size(), 2);
        // taken over: no third program gets it
        RecoveryCopy third;
        QCOMPARE(third.adoptOrphan().path, QString());
        // kept until the project is saved or given up
        other.drop();
        QCOMPARE(third.adoptOrphan().path, QString());
        QCOMPARE(QDir(RecoveryCopy::folder()).entryList({"*.epr"}, QDir::Files).size(), 1);
    }

    // Only the user may look into the copies: they hold the client's details.
    void theFolderIsTheUsersAlone()
    {
        const QString folder = RecoveryCopy::folder();
        QVERIFY(!folder.isEmpty());
        QCOMPARE(QFileInfo(folder).permissions() & 0x0077, QFileDevice::Permissions());
        // a link put in its place is not followed
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(QFile::link(m_env.tempPath(), folder));
        QCOMPARE(RecoveryCopy::folder(), QString());
        RecoveryCopy copy;
        QVERIFY(!copy.write(project("x", 1), QString(), QString()));
        QVERIFY(QFile::remove(folder));
    }

    // A writable file in a folder that takes no temporary file is rewritten in place; killed
    // in the middle of that, either the old project can be read from the file or the new one
    // from the recovery copy.
    void inPlaceWriteKilledLeavesOneProject()
    {
        QTemporaryDir shared(QStringLiteral("/tmp/kalvor-inplace-XXXXXX"));
        QTemporaryDir data(QStringLiteral("/tmp/kalvor-data-XXXXXX"));
        QVERIFY(shared.isValid() && data.isValid());
        chmod(data.path().toLocal8Bit().constData(), 0777);
        const QByteArray userData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", userData); });
        const QString path = shared.filePath("project.epr");
        // large enough that the kill lands while the file is being written: the grown part goes
        // first, then the old part is overwritten
        const QVariantMap old = project("Старый", 30000);
        const QVariantMap changed = project("Новый", 60000);
        const bool root = geteuid() == 0;
        const uid_t nobody = 65534;

        for (int attempt = 0; attempt < 5; ++attempt) {
            QVERIFY(ProjectFile::save(path, old));
            if (root)
                QCOMPARE(chown(path.toLocal8Bit().constData(), nobody, nobody), 0);
            chmod(shared.path().toLocal8Bit().constData(), 0555);
            const int watch = inotify_init1(IN_CLOEXEC);
            QVERIFY(watch >= 0);
            QVERIFY(inotify_add_watch(watch, path.toLocal8Bit().constData(), IN_MODIFY) >= 0);
            const pid_t child = fork();
            if (child == 0) {
                if (root && (setgid(nobody) != 0 || setuid(nobody) != 0))
                    _exit(2);
                _exit(KalvorApplication::instance()->save(path, changed) ? 0 : 1);
            }
            // killed as soon as the file starts to change
            char events[4096];
            const bool modified = read(watch, events, sizeof events) > 0;
            kill(child, SIGKILL);
            int status = 0;
            waitpid(child, &status, 0);
            close(watch);
            chmod(shared.path().toLocal8Bit().constData(), 0755);
            QVERIFY(modified);

            const QVariant inFile = ProjectFile::load(path);
            const bool oldInFile = inFile.type() != QVariant::String &&
                                   inFile.toJsonObject().value("title").toString() == "Старый";
            const bool newInFile = inFile.type() != QVariant::String &&
                                   inFile.toJsonObject().value("title").toString() == "Новый";
            RecoveryCopy next;
            const RecoveryCopy::Found copy = next.adoptOrphan(path);
            const bool newInCopy =
                !copy.path.isEmpty() &&
                copy.record.toJsonObject().value("title").toString() == "Новый" &&
                copy.record.toJsonObject().value("spec").toArray().size() == 60000;
            QVERIFY2(oldInFile || newInFile || newInCopy,
                     qPrintable(QStringLiteral("attempt %1: the file reads \"%2\", no copy")
                                    .arg(attempt)
                                    .arg(inFile.type() == QVariant::String
                                             ? inFile.toString()
                                             : inFile.toJsonObject().value("title").toString())));
            next.drop();
        }
    }

private:
    TestEnvironment m_env;
};

QTEST_MAIN(TestRecoveryCopy)
#include "tst_recoverycopy.moc"
