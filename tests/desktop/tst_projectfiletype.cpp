/*
 * Saves project records through ProjectFile::save and asks xdg-mime which type the saved files
 * have. initTestCase compiles the type definition into a private MIME database, which has to exist
 * before a query can know the type. Each data row then gives a file name, three texts, whether the
 * record keeps its signature, and whether the type must be recognised. The test writes the file
 * from these, and fileType runs the query with that database placed in front of the system's.
 */
#include "projectfile.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QJSEngine>
#include <QProcess>
#include <QtTest>

namespace {

const QString projectType = QStringLiteral("application/x-kalvor-project");

// A file that cannot be opened reads as empty. Both uses below then fail on their next check: an
// empty script evaluates to no object, and the signature is not found in empty bytes.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// A project file is known by the type that the package registers with the desktop, whatever
// its name: the desktop's opener decides by that type which program opens it.
class TestProjectFileType : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void projectFileIsKnownByItsContent_data();
    void projectFileIsKnownByItsContent();

private:
    QString fileType(const QString &path);

    TestEnvironment m_env;
    // Set by initTestCase and read by fileType, which puts it first in XDG_DATA_DIRS.
    QString m_dataDir;
};

// The type as installed: the package's file in a data folder of its own, compiled by
// shared-mime-info's tool, in front of the system's folders.
void TestProjectFileType::initTestCase()
{
    m_dataDir = m_env.path() + QStringLiteral("/share");
    const QString packages = m_dataDir + QStringLiteral("/mime/packages");
    // update-mime-database reads the packages folder below the directory it is given, and
    // QFile::copy creates no folders, so this one must exist first.
    QVERIFY(QDir().mkpath(packages));
    QVERIFY(QFile::copy(qEnvironmentVariable("KALVOR_SOURCE_DIR") +
                            QStringLiteral("/desktop/kalvor-mime.xml"),
                        packages + QStringLiteral("/kalvor.xml")));
    QProcess update;
    update.start(QStringLiteral("update-mime-database"), {m_dataDir + QStringLiteral("/mime")});
    QVERIFY2(update.waitForFinished(60000) && update.exitCode() == 0,
             qPrintable(QStringLiteral("update-mime-database: ") +
                        QString::fromLocal8Bit(update.readAllStandardError())));
}

void TestProjectFileType::projectFileIsKnownByItsContent_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("hasSignature");
    QTest::addColumn<bool>("known");

    const QString shortName = QStringLiteral("Ирина Соколова");
    const QString longName = QStringLiteral(
        "Общество с ограниченной ответственностью «Северная отопительная компания», "
        "отдел снабжения, для главного инженера проекта реконструкции усадьбы Соколовых");
    const QString longPhone = QStringLiteral(
        "+7 495 123-45-67 (приёмная), +7 916 765-43-21 (снабжение), +7 812 555-00-11 доб. 204");
    const QString longEmail = QStringLiteral(
        "snabzhenie.severnaya-otoplenie@example.ru, glavny.inzhener.proekta@example.ru");

    QTest::newRow("short texts, no extension") << "projekt" << shortName << "+7 495 123-45-67"
                                               << "sokolova@example.ru" << true << true;
    QTest::newRow("long texts, no extension")
        << "usadba" << longName << longPhone << longEmail << true << true;
    QTest::newRow("long texts, with extension")
        << "usadba.epr" << longName << longPhone << longEmail << true << true;
    // The same long texts without the signature, so that texts of this length cannot earn the type
    // by themselves.
    QTest::newRow("unsigned JSON, no extension")
        << "notes" << longName << longPhone << longEmail << false << false;
}

void TestProjectFileType::projectFileIsKnownByItsContent()
{
    QFETCH(QString, fileName);
    QFETCH(QString, name);
    QFETCH(QString, phone);
    QFETCH(QString, email);
    QFETCH(bool, hasSignature);
    QFETCH(bool, known);

    QJSEngine engine;
    QJSValue record = engine.evaluate(QString::fromUtf8(
        readAll(qEnvironmentVariable("KALVOR_SOURCE_DIR") + "/tests/project/data/record.js")));
    QVERIFY(record.isObject());
    record.setProperty(QStringLiteral("name"), name);
    record.setProperty(QStringLiteral("phone"), phone);
    record.setProperty(QStringLiteral("email"), email);
    if (!hasSignature)
        record.deleteProperty(QStringLiteral("signature"));
    const QString path = m_env.path() + QLatin1Char('/') + fileName;
    QVERIFY(ProjectFile::save(path, record.toVariant()));

    // indexOf gives -1 for a missing signature, so the check proves both that it is there and that
    // it starts late. The long name has about 150 characters, the short one 14.
    if (hasSignature && name.size() > 100) {
        // where the fault showed: the signature behind the first 256 bytes
        QVERIFY(readAll(path).indexOf("\"KALVOR_V1\"") > 256);
    }
    const QString type = fileType(path);
    // A failed query must not count as another type: an empty string also differs from projectType
    // and would satisfy the unsigned row.
    QVERIFY2(!type.isEmpty(), "xdg-mime told no type");
    if (known)
        QCOMPARE(type, projectType);
    else
        QVERIFY2(type != projectType, qPrintable(type));
}

// As xdg-open asks for it, outside any desktop environment.
QString TestProjectFileType::fileType(const QString &path)
{
    QProcessEnvironment env = m_env.processEnvironment();
    // Nothing here creates this folder, so types in the user's own data folder cannot influence
    // the answer.
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_env.path() + QStringLiteral("/no-user-data"));
    env.insert(QStringLiteral("XDG_DATA_DIRS"),
               m_dataDir + QStringLiteral(":/usr/local/share:/usr/share"));
    // xdg-mime chooses a desktop's own query tool from such variables; without them it takes its
    // generic way.
    for (const char *desktop :
         {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
        env.remove(QString::fromLatin1(desktop));
    QProcess query;
    query.setProcessEnvironment(env);
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("filetype"), path});
    if (!query.waitForFinished(30000) || query.exitCode() != 0)
        return QString();
    // Parameters after the type are cut off, so "text/plain; charset=utf-8" becomes "text/plain";
    // trimmed() removes the line feed.
    return QString::fromLocal8Bit(query.readAllStandardOutput())
        .section(QLatin1Char(';'), 0, 0)
        .trimmed();
}

QTEST_GUILESS_MAIN(TestProjectFileType)
#include "tst_projectfiletype.moc"
