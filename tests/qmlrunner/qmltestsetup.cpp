// Runs the Quick Test files with the real application object published as "App", temporary
// settings and the stub opener, and the same import paths the program uses.
#include "kalvorapplication.h"
#include "testenvironment.h"

#include <QCoreApplication>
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
        QCoreApplication::setApplicationName(QStringLiteral("kalvor"));
        QCoreApplication::setOrganizationName(QStringLiteral("dornvik"));
        QCoreApplication::setApplicationVersion(QStringLiteral("0.9.0"));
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

QUICK_TEST_MAIN_WITH_SETUP(kalvor, QmlTestSetup)

#include "qmltestsetup.moc"
