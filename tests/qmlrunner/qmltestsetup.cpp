// Runs the Quick Test files with the real application object published as "App", temporary
// settings and the stub opener, and the same import paths the program uses.
#include "kalvorapplication.h"
#include "mainwindowharness.h"
#include "testenvironment.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

class QmlTestSetup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        MainWindowHarness::setApplicationIdentity();
        m_env.reset(new TestEnvironment);
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QLibraryInfo::location(QLibraryInfo::Qml2ImportsPath));
        engine->rootContext()->setContextProperty(QStringLiteral("App"),
                                                  KalvorApplication::instance());
        engine->rootContext()->setContextProperty(QStringLiteral("TestEnv"), m_env.data());
    }

    void cleanupTestCase() { KalvorApplication::instance()->releaseWidgets(); }

private:
    QScopedPointer<TestEnvironment> m_env;
};

// The application object owns widgets (the copy menu, message boxes), so the runner needs a
// QApplication; Quick Test uses the application that already exists.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QmlTestSetup setup;
    return quick_test_main_with_setup(argc, argv, "kalvor", nullptr, &setup);
}

#include "qmltestsetup.moc"
