// The real program on screens of common sizes and densities, under a window manager: it
// starts inside the screen with every control reachable, carries its icon, and lets the
// window manager move and resize it.
#include "desktop.h"
#include "refusedport.h"
#include "testenvironment.h"
#include "x11windows.h"

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

namespace {

const QString programTitle = QStringLiteral("KALVOR v0.9.0");
const QString projectTitle = QStringLiteral("KALVOR v0.9.0 - Винтажные радиаторы №1");
const QSize designSize(1366, 860);

// Places in the scene's own coordinates: the menu bar's buttons, the window buttons (a group
// 90 wide, 15 from the right edge), the first model and the button that adds the results.
const QList<QPoint> menuButtons{{80, 75},  {210, 75}, {340, 75}, {470, 75},
                                {600, 75}, {742, 75}, {885, 75}, {1015, 75}};
const QPoint minimizeButton(1366 - 105 + 10, 25), maximizeButton(1366 - 105 + 45, 25),
    closeButton(1366 - 105 + 80, 25);
const QPoint firstModel(100, 145), addResultsButton(223, 829), dragStrip(400, 7),
    sizingButton(752, 232);

} // namespace

class TestDesktopScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void everyControlWithinTheScreen_data();
    void everyControlWithinTheScreen();
    void everyDialogWithinTheScreen_data();
    void everyDialogWithinTheScreen();

private:
    void startProgram(const Desktop &desktop);
    // A screen of that size and density (0: none named) with the program on it.
    void startOnScreen(Desktop &desktop, const QSize &screen, int dpi);
    // The first model chosen: the add button at the bottom of the scene shows.
    static void chooseFirstModel(const Desktop &desktop, const QRect &window);
    // The row's tag as a part of a file name.
    static QString shotTag();
    // Where a point of the scene lies on the screen, for the window at `window`.
    static QPoint onScreen(const QRect &window, const QPoint &scenePoint);

    TestEnvironment m_env;
    RefusedPort m_refused;
    QScopedPointer<QProcess> m_windowManager;
    QScopedPointer<QProcess> m_program;
};

#define STEP(call)                                                                                 \
    do {                                                                                           \
        call;                                                                                      \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

void TestDesktopScreens::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
        QSKIP("needs Xvfb and openbox for screens of the test's own");
    // No network: the built-in rates at once, and no update question.
    QSettings settings(m_env.configHome() + QStringLiteral("/dornvik/kalvor.conf"),
                       QSettings::IniFormat);
    // a port of this process that takes no connection: refused at once, whatever runs here
    settings.setValue(QStringLiteral("rates/url"), m_refused.url());
    settings.setValue(QStringLiteral("rates/timeout"), 300);
    settings.setValue(QStringLiteral("update/url"),
                      m_refused.url() + QStringLiteral("/download/kalvor/kalvor.xml"));
    settings.sync();
}

void TestDesktopScreens::cleanup()
{
    for (QScopedPointer<QProcess> *p : {&m_program, &m_windowManager}) {
        if (*p) {
            (*p)->kill();
            (*p)->waitForFinished();
            p->reset();
        }
    }
}

QPoint TestDesktopScreens::onScreen(const QRect &window, const QPoint &scenePoint)
{
    const double f = double(window.width()) / designSize.width();
    return window.topLeft() + QPoint(qRound(scenePoint.x() * f), qRound(scenePoint.y() * f));
}

void TestDesktopScreens::startProgram(const Desktop &desktop)
{
    // every row starts with project number 1
    QSettings settings(m_env.configHome() + QStringLiteral("/dornvik/kalvor.conf"),
                       QSettings::IniFormat);
    settings.remove(QStringLiteral("project"));
    settings.sync();
    // the row before ended the program by a kill, which leaves its project to be recovered
    QDir(m_env.dataHome()).removeRecursively();

    m_windowManager.reset(new QProcess);
    QProcessEnvironment env = m_env.processEnvironment();
    env.insert(QStringLiteral("DISPLAY"), desktop.display());
    m_windowManager->setProcessEnvironment(env);
    m_windowManager->start(QStringLiteral("openbox"), QStringList());
    QVERIFY(m_windowManager->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(X11Windows::windowManagerRunning(), 15000);

    m_program.reset(new QProcess);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("QT_QUICK_BACKEND"));
    m_program->setProcessEnvironment(env);
    m_program->setWorkingDirectory(m_env.path());
    m_program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_program->start(qEnvironmentVariable("KALVOR_PROGRAM_DIR") + QStringLiteral("/kalvor"),
                     QStringList());
    QVERIFY(m_program->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(desktop.hasWindow(programTitle), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!X11Windows::findViewable(QStringLiteral("kalvor")), 30000);
}

void TestDesktopScreens::startOnScreen(Desktop &desktop, const QSize &screen, int dpi)
{
    QVERIFY(desktop.start(screen));
    if (dpi > 0)
        desktop.setResources("Xft.dpi:\t" + QByteArray::number(dpi) + '\n');
    STEP(startProgram(desktop));
}

void TestDesktopScreens::chooseFirstModel(const Desktop &desktop, const QRect &window)
{
    const QPoint modelAt = onScreen(window, firstModel);
    desktop.click(modelAt.x(), modelAt.y());
    QTRY_VERIFY_WITH_TIMEOUT(desktop.grab(QRect(onScreen(window, addResultsButton), QSize(1, 1)))
                                     .pixelColor(0, 0)
                                     .blue() > 150,
                             10000);
}

QString TestDesktopScreens::shotTag()
{
    return QString::fromLatin1(QTest::currentDataTag())
        .replace(QLatin1Char(' '), QLatin1Char('-'))
        .remove(QLatin1Char('%'));
}

void TestDesktopScreens::everyControlWithinTheScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("dpi");
    QTest::newRow("1280x720") << QSize(1280, 720) << 0;
    QTest::newRow("1366x768") << QSize(1366, 768) << 0;
    // a 200 % desktop: everything twice as large, on a screen of 960 x 540 such pixels
    QTest::newRow("1920x1080 at 192 dpi") << QSize(1920, 1080) << 192;
}

void TestDesktopScreens::everyControlWithinTheScreen()
{
    QFETCH(QSize, screen);
    QFETCH(int, dpi);
    Desktop desktop;
    STEP(startOnScreen(desktop, screen, dpi));
    const QString row = shotTag();
    desktop.shot(QStringLiteral("start-") + row);

    // inside the screen, the scene whole and in its own proportions
    QRect window = desktop.window(programTitle);
    const QRect screenArea(QPoint(0, 0), screen);
    QVERIFY2(screenArea.contains(window), qPrintable(QStringLiteral("window %1,%2 %3x%4")
                                                         .arg(window.x())
                                                         .arg(window.y())
                                                         .arg(window.width())
                                                         .arg(window.height())));
    QVERIFY(qAbs(window.height() - window.width() * designSize.height() / designSize.width()) <= 2);
    QList<QPoint> controls = menuButtons;
    controls << minimizeButton << maximizeButton << closeButton << addResultsButton;
    for (const QPoint &p : qAsConst(controls))
        QVERIFY2(screenArea.contains(onScreen(window, p)),
                 qPrintable(QStringLiteral("%1,%2 off the screen").arg(p.x()).arg(p.y())));
    QVERIFY(X11Windows::hasIcon(X11Windows::findViewable(programTitle)));

    // reachable: a new project by its button and Enter, a radiator added by the button at
    // the very bottom of the scene, saved by its key
    const QPoint newAt = onScreen(window, menuButtons.first());
    desktop.click(newAt.x(), newAt.y());
    QTRY_VERIFY_WITH_TIMEOUT(desktop.hasWindow(QStringLiteral("kalvor")), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(desktop.hasFocus(QStringLiteral("kalvor")), 10000);
    desktop.shot(QStringLiteral("new-project-") + row);
    desktop.key(QStringLiteral("Return"));
    QTRY_VERIFY_WITH_TIMEOUT(desktop.hasWindow(projectTitle), 10000);
    STEP(chooseFirstModel(desktop, window));
    const QPoint addAt = onScreen(window, addResultsButton);
    desktop.click(addAt.x(), addAt.y());
    QTRY_VERIFY_WITH_TIMEOUT(desktop.hasWindow(projectTitle + QLatin1Char('*')), 10000);
    desktop.shot(QStringLiteral("calc-") + row);
    desktop.key(QStringLiteral("ctrl+s"));
    QTRY_VERIFY_WITH_TIMEOUT(desktop.hasWindow(QStringLiteral("Файл проекта")), 10000);
    desktop.key(QStringLiteral("Escape"));
    QTRY_VERIFY_WITH_TIMEOUT(!desktop.hasWindow(QStringLiteral("Файл проекта")), 10000);
    const QString title = projectTitle + QLatin1Char('*');

    // the window manager moves the window by its strip and resizes it by its edges
    const QPoint offset(60, 40);
    // A drag that a busy window manager took up late leaves the window short of the target;
    // the user drags on from where it is.
    const QPoint movedTo = window.topLeft() + offset;
    for (int attempt = 0; attempt < 3 && desktop.window(title).topLeft() != movedTo; ++attempt) {
        const QRect now = desktop.window(title);
        desktop.drag(
            onScreen(now, dragStrip), movedTo - now.topLeft(),
            [&] { return desktop.window(title).topLeft() == movedTo; }, 8000);
    }
    QTRY_COMPARE_WITH_TIMEOUT(desktop.window(title).topLeft(), movedTo, 10000);
    window = desktop.window(title);
    const int narrower = window.width() - 60;
    desktop.drag(QPoint(window.right(), window.center().y()), QPoint(-60, 0),
                 [&] { return qAbs(desktop.window(title).width() - narrower) <= 4; });
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(desktop.window(title).width() - narrower) <= 4, 10000);
    // no narrower than 60 % of the design, where the scaled texts can still be read
    window = desktop.window(title);
    const int pixelsPerPoint = dpi > 0 ? dpi / 96 : 1;
    const auto narrowest = [&] {
        return qAbs(desktop.window(title).width() - 820 * pixelsPerPoint) <= 2 * pixelsPerPoint;
    };
    desktop.drag(QPoint(window.right(), window.center().y()), QPoint(-window.width(), 0),
                 narrowest);
    QTRY_VERIFY_WITH_TIMEOUT(narrowest(), 10000);
    window = desktop.window(title);
    desktop.shot(QStringLiteral("narrowest-") + row);

    // maximised it fills the screen and stays put when dragged
    const QPoint maximizeAt = onScreen(window, maximizeButton);
    desktop.click(maximizeAt.x(), maximizeAt.y());
    QTRY_COMPARE_WITH_TIMEOUT(desktop.window(title), screenArea, 10000);
    desktop.drag(onScreen(screenArea, dragStrip), offset);
    // the key is handled after the drag: by then the drag has had its effect, if any
    desktop.key(QStringLiteral("ctrl+s"));
    QTRY_VERIFY_WITH_TIMEOUT(desktop.hasWindow(QStringLiteral("Файл проекта")), 10000);
    QCOMPARE(desktop.window(title), screenArea);
    desktop.key(QStringLiteral("Escape"));
    QTRY_VERIFY_WITH_TIMEOUT(!desktop.hasWindow(QStringLiteral("Файл проекта")), 10000);
}

// At 125 % and 150 % the desktop's factor is taken as it is: every dialog, the program's own and
// the system's, opens whole inside the screen, over the main window. Reached by the keys where
// the program has them.
void TestDesktopScreens::everyDialogWithinTheScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("dpi");
    QTest::newRow("1920x1080 at 150 %") << QSize(1920, 1080) << 144;
    QTest::newRow("1366x768 at 150 %") << QSize(1366, 768) << 144;
    QTest::newRow("1366x768 at 125 %") << QSize(1366, 768) << 120;
}

void TestDesktopScreens::everyDialogWithinTheScreen()
{
    QFETCH(QSize, screen);
    QFETCH(int, dpi);
    Desktop desktop;
    STEP(startOnScreen(desktop, screen, dpi));
    const QString row = shotTag();
    const QRect screenArea(QPoint(0, 0), screen);
    const QRect window = desktop.window(programTitle);
    QVERIFY(screenArea.contains(window));
    // The dialog of that name shows, whole inside the screen and over the main window's
    // middle, unless the screen's edge holds it back; then the keys close it.
    const auto check = [&](const QString &name, const QString &shot, const QString &closing) {
        QTRY_VERIFY_WITH_TIMEOUT(desktop.hasWindow(name), 15000);
        const QRect dialog = desktop.window(name);
        desktop.shot(shot + QLatin1Char('-') + row);
        QVERIFY2(screenArea.contains(dialog), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                                                             .arg(name)
                                                             .arg(dialog.x())
                                                             .arg(dialog.y())
                                                             .arg(dialog.width())
                                                             .arg(dialog.height())));
        QVERIFY(dialog.contains(window.center()) || dialog.width() >= window.width() - 40 ||
                dialog.height() >= window.height() - 40);
        if (!closing.isEmpty()) {
            desktop.key(closing);
            QTRY_VERIFY_WITH_TIMEOUT(!desktop.hasWindow(name), 15000);
        }
    };
    const QString dialogName = QStringLiteral("kalvor");

    desktop.key(QStringLiteral("ctrl+n"));
    STEP(check(dialogName, QStringLiteral("dialog-new-project"), QStringLiteral("Return")));
    QTRY_VERIFY_WITH_TIMEOUT(desktop.hasWindow(projectTitle), 15000);

    // "Валюта" by its letter: to euro, then back through the rate dialog; a wrong rate's box
    desktop.key(QStringLiteral("alt+d"));
    desktop.key(QStringLiteral("alt+d"));
    STEP(check(dialogName, QStringLiteral("dialog-rate"), QString()));
    desktop.key(QStringLiteral("ctrl+a"));
    desktop.type(QStringLiteral("abc"));
    desktop.key(QStringLiteral("Return"));
    STEP(check(QStringLiteral("Invalid number"), QStringLiteral("box-rate-error"),
               QStringLiteral("Return")));

    // the sizing dialog beside the sections of a chosen model
    STEP(chooseFirstModel(desktop, window));
    const QPoint sizingAt = onScreen(window, sizingButton);
    desktop.click(sizingAt.x(), sizingAt.y());
    STEP(check(dialogName, QStringLiteral("dialog-sizing"), QStringLiteral("Escape")));

    // "Помощь" by its letter: the seller's details, then about the program
    desktop.key(QStringLiteral("alt+v Down Return"));
    STEP(check(dialogName, QStringLiteral("dialog-seller"), QStringLiteral("Escape")));
    desktop.key(QStringLiteral("alt+v Down Down Return"));
    STEP(check(dialogName, QStringLiteral("dialog-about"), QStringLiteral("Escape")));

    // the system's dialogs: open, print, and the save question of a changed project
    desktop.key(QStringLiteral("ctrl+o"));
    STEP(check(QStringLiteral("Файл проекта"), QStringLiteral("dialog-open"),
               QStringLiteral("Escape")));
    const QPoint addAt = onScreen(window, addResultsButton);
    desktop.click(addAt.x(), addAt.y());
    QTRY_VERIFY_WITH_TIMEOUT(desktop.hasWindow(projectTitle + QLatin1Char('*')), 10000);
    desktop.key(QStringLiteral("ctrl+p"));
    STEP(check(QStringLiteral("Печать"), QStringLiteral("dialog-print"), QStringLiteral("Escape")));
    desktop.key(QStringLiteral("ctrl+q"));
    STEP(check(QStringLiteral("Проект изменен"), QStringLiteral("box-save-question"),
               QStringLiteral("Escape")));
    QVERIFY(desktop.hasWindow(projectTitle + QLatin1Char('*')));
}

QTEST_MAIN(TestDesktopScreens)
#include "tst_desktopscreens.moc"
