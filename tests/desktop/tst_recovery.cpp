// The real program ended without a question, by a kill or by the system's signal to end:
// started again, it offers the changed project back, and what it brings back is what the user
// had made. Driven on a screen of the test's own, by the pointer and the keys.
#include "desktop.h"
#include "refusedport.h"
#include "testenvironment.h"
#include "x11windows.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

#include <csignal>

namespace {

const QString programTitle = QStringLiteral("KALVOR v0.9.0");
const QString projectTitle = QStringLiteral("KALVOR v0.9.0 - Винтажные радиаторы №1");
const QString question = QStringLiteral("Несохраненный проект");
// in the scene's own coordinates, which are the screen's on a screen larger than the design
const QPoint newButton(80, 75), firstModel(100, 145), secondModel(100, 198),
    addResultsButton(223, 829);

QJsonObject readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

class TestRecovery : public QObject
{
    Q_OBJECT
private:
    QString recoveryFolder() const
    {
        return m_env.dataHome() + QStringLiteral("/dornvik/kalvor/recovery");
    }

    // The recovery copies there are, as the project file reader sees them.
    QList<QJsonObject> copies() const
    {
        QList<QJsonObject> found;
        for (const QString &name : QDir(recoveryFolder()).entryList({"*.epr"}, QDir::Files))
            found << readJson(recoveryFolder() + QLatin1Char('/') + name);
        return found;
    }

    // The rows of the project in its recovery copy; 0 without one.
    int copiedRows() const
    {
        const QList<QJsonObject> all = copies();
        return all.size() == 1 ? all.first().value("spec").toArray().size() : 0;
    }

    void startProgram()
    {
        m_program.reset(new QProcess);
        QProcessEnvironment env = m_env.processEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_desktop->display());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("QT_QUICK_BACKEND"));
        m_program->setProcessEnvironment(env);
        m_program->setWorkingDirectory(m_env.path());
        m_program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_program->start(qEnvironmentVariable("KALVOR_PROGRAM_DIR") + QStringLiteral("/kalvor"),
                         QStringList());
        QVERIFY(m_program->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(m_desktop->hasWindow(programTitle), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!X11Windows::findViewable(QStringLiteral("kalvor")), 30000);
    }

    void click(const QPoint &at) { m_desktop->click(at.x(), at.y()); }

    // A click that makes the window take the keyboard, as a user's first click does.
    void focusWindow(const QString &title)
    {
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                if (m_desktop->hasFocus(title))
                    return true;
                const QRect window = m_desktop->window(title);
                m_desktop->click(window.x() + 600, window.y() + 7);
                return false;
            }(),
            20000);
    }

    // A new project with the first model's radiator in its list.
    void addRadiator()
    {
        click(newButton);
        QTRY_VERIFY_WITH_TIMEOUT(m_desktop->hasFocus(QStringLiteral("kalvor")), 20000);
        m_desktop->key(QStringLiteral("Return"));
        QTRY_VERIFY_WITH_TIMEOUT(m_desktop->hasWindow(projectTitle), 20000);
        click(firstModel);
        // the result panel's button turns blue once the radiator is calculated
        QTRY_VERIFY_WITH_TIMEOUT(
            m_desktop->pixel(addResultsButton.x(), addResultsButton.y()).blue() > 150, 20000);
        // Once, on a machine loaded far beyond its cores, the title never showed the change after
        // the click: clicked again until it does (the same radiator again raises its amount, the
        // rows stay one).
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                if (m_desktop->hasWindow(projectTitle + QLatin1Char('*')))
                    return true;
                click(addResultsButton);
                return QTest::qWaitFor(
                    [&] { return m_desktop->hasWindow(projectTitle + QLatin1Char('*')); }, 3000);
            }(),
            30000);
    }

    // Started again: the question, answered by its keys; the project saved into `path`.
    void restoreAndSave(const QString &path)
    {
        startProgram();
        QTRY_VERIFY_WITH_TIMEOUT(m_desktop->hasWindow(question), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(m_desktop->hasFocus(question), 20000);
        // "Да" is the default
        m_desktop->key(QStringLiteral("Return"));
        QTRY_VERIFY_WITH_TIMEOUT(!m_desktop->hasWindow(question), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(m_desktop->hasWindow(projectTitle + QLatin1Char('*')), 20000);
        focusWindow(projectTitle + QLatin1Char('*'));
        m_desktop->key(QStringLiteral("ctrl+s"));
        QTRY_VERIFY_WITH_TIMEOUT(m_desktop->hasFocus(QStringLiteral("Файл проекта")), 20000);
        m_desktop->type(path);
        m_desktop->key(QStringLiteral("Return"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(path), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(m_desktop->hasWindow(projectTitle + QStringLiteral(" [") +
                                                      QFileInfo(path).fileName() +
                                                      QLatin1Char(']')),
                                 20000);
    }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("needs Xvfb and xdotool for a screen of the test's own");
        QSettings settings(m_env.configHome() + QStringLiteral("/dornvik/kalvor.conf"),
                           QSettings::IniFormat);
        settings.setValue(QStringLiteral("rates/url"), m_refused.url());
        settings.setValue(QStringLiteral("rates/timeout"), 300);
        settings.setValue(QStringLiteral("update/url"),
                          m_refused.url() + QStringLiteral("/download/kalvor/kalvor.xml"));
        settings.sync();
    }

    void init()
    {
        QDir(m_env.dataHome()).removeRecursively();
        QSettings settings(m_env.configHome() + QStringLiteral("/dornvik/kalvor.conf"),
                           QSettings::IniFormat);
        settings.remove(QStringLiteral("project"));
        settings.sync();
        m_desktop.reset(new Desktop);
        QVERIFY(m_desktop->start());
    }

    void cleanup()
    {
        if (m_program) {
            m_program->kill();
            m_program->waitForFinished();
            m_program.reset();
        }
        m_desktop.reset();
    }

    // Killed outright, the program keeps nothing; the copy it wrote a few seconds after the
    // last change brings the project back. Ended by the system's signal, it writes the copy
    // first, with the change just made.
    void endedWithoutQuestion_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("kill -9") << int(SIGKILL);
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void endedWithoutQuestion()
    {
        QFETCH(int, signal);
        startProgram();
        addRadiator();
        QTRY_COMPARE_WITH_TIMEOUT(copiedRows(), 1, 20000);
        if (signal != SIGKILL) {
            // No time for the copy to follow: the signal writes it. The program takes the
            // clicks in order, so once the save question of "Новый проект" shows, the
            // radiator has been added again.
            // the list shows after an addition: another model brings the button back
            click(secondModel);
            QTRY_VERIFY_WITH_TIMEOUT(
                m_desktop->pixel(addResultsButton.x(), addResultsButton.y()).blue() > 150, 20000);
            click(addResultsButton);
            click(newButton);
            QTRY_VERIFY_WITH_TIMEOUT(m_desktop->hasWindow(QStringLiteral("Проект изменен")), 20000);
        }
        ::kill(pid_t(m_program->processId()), signal);
        QVERIFY(m_program->waitForFinished(20000));
        const int made = signal == SIGKILL ? 1 : 2;
        QCOMPARE(copiedRows(), made);

        const QString path = m_env.path() + QStringLiteral("/restored-%1.epr").arg(signal);
        restoreAndSave(path);
        QCOMPARE(readJson(path).value("spec").toArray().size(), made);
        // saved: nothing is left to recover
        QTRY_COMPARE_WITH_TIMEOUT(copies().size(), 0, 20000);
    }

    // "Нет" gives the copy up: it is not asked again.
    void givenUp()
    {
        startProgram();
        addRadiator();
        QTRY_COMPARE_WITH_TIMEOUT(copiedRows(), 1, 20000);
        ::kill(pid_t(m_program->processId()), SIGKILL);
        QVERIFY(m_program->waitForFinished(20000));
        startProgram();
        QTRY_VERIFY_WITH_TIMEOUT(m_desktop->hasFocus(question), 30000);
        m_desktop->key(QStringLiteral("Escape"));
        QTRY_VERIFY_WITH_TIMEOUT(!m_desktop->hasWindow(question), 20000);
        // nothing left that a next start could offer
        QCOMPARE(copies().size(), 0);
        QVERIFY(m_desktop->hasWindow(programTitle));
    }

private:
    TestEnvironment m_env;
    RefusedPort m_refused;
    QScopedPointer<Desktop> m_desktop;
    QScopedPointer<QProcess> m_program;
};

QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
