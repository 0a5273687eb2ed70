#include "mainwindowharness.h"

#include "kalvorapplication.h"
#include "kalvorversion.h"
#include "scenesearch.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {
// Generous: a busy machine only makes a step slower, and a step that never comes still fails.
constexpr int stepTimeout = 20000;
} // namespace

MainWindowHarness::MainWindowHarness(QObject *parent) : QObject(parent) {}

MainWindowHarness::~MainWindowHarness()
{
    stop();
}

void MainWindowHarness::setApplicationIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("kalvor"));
    QCoreApplication::setOrganizationName(QStringLiteral("dornvik"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("dornvik.ru"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KALVOR_VERSION));
}

bool MainWindowHarness::start(double eur, double usd)
{
    stop();
    m_engine = new QQmlApplicationEngine;
    // the program's own import paths, the system's QML folder last
    const QString appDir = QCoreApplication::applicationDirPath();
    QStringList importPaths{appDir, appDir + QStringLiteral("/qml/")};
    const QString systemQml = QLibraryInfo::location(QLibraryInfo::Qml2ImportsPath);
    if (!importPaths.contains(systemQml))
        importPaths << systemQml;
    m_engine->setImportPathList(importPaths);
    KalvorApplication *kalvor = KalvorApplication::instance();
    m_engine->load(QUrl(QStringLiteral("qrc:///qml/main.qml")));
    m_engine->rootContext()->setContextProperty(QStringLiteral("App"), kalvor);
    if (m_engine->rootObjects().isEmpty()) {
        qWarning("the main scene did not load");
        return false;
    }
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
    if (!m_window)
        return false;
    kalvor->setMainWindow(m_window);
    m_window->setProperty("eur", eur);
    m_window->setProperty("usd", usd);
    // the title goes last: it runs the window's ready step
    m_window->setProperty("title", kalvor->title());
    if (!QTest::qWaitForWindowExposed(m_window, stepTimeout)) {
        qWarning("the main window did not show");
        return false;
    }
    return true;
}

void MainWindowHarness::stop()
{
    if (!m_engine)
        return;
    KalvorApplication::instance()->setMainWindow(nullptr);
    delete m_engine;
    m_engine = nullptr;
    m_window = nullptr;
}

QVariant MainWindowHarness::prop(const char *name) const
{
    return m_window ? m_window->property(name) : QVariant();
}

QObject *MainWindowHarness::part(const QString &name, QObject *within) const
{
    QSet<QObject *> seen;
    QObject *found = findNamed(within ? within : m_window, name, seen);
    if (!found)
        qWarning() << "no part named" << name;
    return found;
}

QQuickItem *MainWindowHarness::item(const QString &name, QObject *within) const
{
    return qobject_cast<QQuickItem *>(part(name, within));
}

QQuickWindow *MainWindowHarness::shownDialog(const QString &name) const
{
    // built when first needed: the name may come only with the dialog
    QQuickWindow *dialog = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            QSet<QObject *> seen;
            dialog = qobject_cast<QQuickWindow *>(findNamed(m_window, name, seen));
            return dialog && dialog->isExposed();
        },
        stepTimeout);
    if (!shown)
        qWarning() << "the dialog" << name << "did not show";
    return shown ? dialog : nullptr;
}

bool MainWindowHarness::click(QQuickItem *target)
{
    if (!target || !target->window() || !target->isVisible() || !target->isEnabled())
        return false;
    const QPoint at =
        target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    QTest::mouseClick(target->window(), Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

bool MainWindowHarness::focused(QWindow *window)
{
    if (!window)
        return false;
    if (QGuiApplication::focusWindow() != window)
        window->requestActivate();
    return QTest::qWaitFor([window] { return QGuiApplication::focusWindow() == window; },
                           stepTimeout);
}

bool MainWindowHarness::key(QWindow *window, int key, Qt::KeyboardModifiers modifiers)
{
    if (!focused(window)) {
        qWarning("the window does not take the keyboard");
        return false;
    }
    QTest::keyClick(window, Qt::Key(key), modifiers);
    return true;
}

bool MainWindowHarness::painted(QQuickWindow *window)
{
    QCoreApplication::processEvents();
    if (!window || !window->isExposed())
        return true;
    bool swapped = false;
    const auto connection =
        connect(window, &QQuickWindow::frameSwapped, window, [&swapped] { swapped = true; });
    window->update();
    const bool done = QTest::qWaitFor([&swapped] { return swapped; }, stepTimeout);
    disconnect(connection);
    QCoreApplication::processEvents();
    return done;
}

bool MainWindowHarness::waitForState(const QString &state) const
{
    const bool reached =
        QTest::qWaitFor([this, &state] { return prop("state").toString() == state; }, stepTimeout);
    if (!reached)
        qWarning() << "the window's state is" << prop("state").toString() << "not" << state;
    return reached;
}

bool MainWindowHarness::newProject()
{
    if (!click(item(QStringLiteral("new"))))
        return false;
    QQuickWindow *dialog = shownDialog(QStringLiteral("projectDialog"));
    return dialog && click(item(QStringLiteral("createButton"), dialog)) &&
           waitForState(QStringLiteral("main"));
}

bool MainWindowHarness::choosePrintEntry(int index)
{
    QQuickItem *print = item(QStringLiteral("print"));
    if (!print || !print->isEnabled())
        return false;
    const QPoint corner =
        print->mapToScene(QPointF(print->width() - 8, print->height() - 8)).toPoint();
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, corner);
    QQuickItem *entry = item(QStringLiteral("printEntry%1").arg(index));
    // the drop-down grows to its three entries before they take a click
    return entry &&
           QTest::qWaitFor(
               [this, entry] {
                   return entry->isVisible() &&
                          part(QStringLiteral("printMenu"))->property("height").toInt() >= 3 * 58;
               },
               stepTimeout) &&
           click(entry);
}

bool MainWindowHarness::addRadiator()
{
    if (!click(item(QStringLiteral("model1"), part(QStringLiteral("modelMenu")))) ||
        !waitForState(QStringLiteral("calc")))
        return false;
    if (!click(item(QStringLiteral("addButton"), part(QStringLiteral("resultPanel")))))
        return false;
    return QTest::qWaitFor([this] { return prop("needSave").toBool(); }, stepTimeout);
}
