#include "kalvorstartup.h"

#include "commandline.h"
#include "kalvorapplication.h"
#include "kalvorversion.h"
#include "platform/desktopscale.h"
#include "platform/scenerenderer.h"
#include "platform/terminationwatcher.h"
#include "programstyle.h"
#include "rates/jcbrcurrency.h"
#include "settingsfile.h"
#include "updater/qupdater.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSettings>
#include <QSplashScreen>
#include <QTextCodec>
#include <QTranslator>
#include <QWindow>
#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {
void splashMessage(QSplashScreen *splash, const QString &text)
{
    splash->showMessage(text, Qt::AlignBottom | Qt::AlignLeft, Qt::gray);
    QCoreApplication::processEvents();
}

// The program's own folder, before the application object that could otherwise tell it
// exists; empty when the system will not say.
QString programFolder()
{
#ifdef Q_OS_WIN
    wchar_t path[32768];
    const DWORD length = GetModuleFileNameW(nullptr, path, DWORD(sizeof path / sizeof *path));
    if (length == 0 || length >= sizeof path / sizeof *path)
        return QString();
    return QFileInfo(QString::fromWCharArray(path, int(length))).absolutePath();
#else
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return self.isEmpty() ? QString() : QFileInfo(self).absolutePath();
#endif
}

QString updateManifestUrl()
{
    const QSettings settings;
    return settings
        .value(QStringLiteral("update/url"),
               QStringLiteral("https://update.dornvik.ru/download/kalvor/kalvor.xml"))
        .toString();
}
} // namespace

int kalvorMain(int argc, char *argv[], const QUrl &mainScene)
{
    // Identity.
    QCoreApplication::setApplicationName(QStringLiteral("kalvor"));
    QCoreApplication::setOrganizationName(QStringLiteral("dornvik"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("dornvik.ru"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KALVOR_VERSION));

    // --help and --version need no display: answered before anything else starts.
    if (CommandLine::printIfAsked(argc, argv))
        return 0;

    // A settings file that cannot be decoded would end the program at its first read: it is
    // set aside, and the program starts with its defaults.
    {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                           QCoreApplication::organizationName(),
                           QCoreApplication::applicationName());
        SettingsFile::setAsideIfUnreadable(settings);
    }

    // Codec for 8-bit text.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));

    // Plug-in folders behind the framework's own, below the program's folder: relative to
    // the working directory they would load whatever plug-in lies where the program is
    // started from.
    QStringList libraryPaths = QCoreApplication::libraryPaths();
    const QString folder = programFolder();
    if (!folder.isEmpty()) {
        for (const char *plugins : {"plugins", "plugins/imageformats", "plugins/platforms",
                                    "plugins/sqldrivers", "plugins/printsupport"})
            libraryPaths << folder + QLatin1Char('/') + QLatin1String(plugins);
    }
    QCoreApplication::setLibraryPaths(libraryPaths);

    // The scene is laid out in device-independent pixels: Qt scales it as one piece by the
    // desktop's own factor, 125 % and 150 % as they are. It stays sharp at any factor: texts are
    // drawn at the screen's own pixels, pictures with a "@2x" twin from that twin, and a screen
    // whose measured density is a few percent off counts as 100 % (DesktopScale).
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    DesktopScale::takeDesktopFactor();

    // The GUI application, with the scene renderer that suits the machine.
    SceneRenderer::choose();
    auto *app = new QApplication(argc, argv);
    // what is left once the framework has taken its own options
    const CommandLine commandLine = CommandLine::parse(QCoreApplication::arguments());
    if (!commandLine.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(commandLine.error));
        delete app;
        return 1;
    }
    DesktopScale::clearPlatformHint();
#ifndef Q_OS_WIN
    // Windows draws its message boxes' icons itself, at the screen's own size.
    QApplication::setStyle(new ProgramStyle);
#endif
    // the picture of the desktop entry, for the task bar and the window switcher
    QIcon icon;
    for (const int size : {48, 128, 256})
        icon.addFile(QStringLiteral(":/img/icon/kalvor-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);

    // Splash screen.
    auto *splashPixmap = new QPixmap(QStringLiteral(":/img/splash.png"));
    auto *splash = new QSplashScreen(*splashPixmap);
    splash->show();
    QCoreApplication::processEvents();
    // The platform has read the renderer's hint by its first window.
    SceneRenderer::clearPlatformHint();

    // The framework's Russian texts; lives until the process ends.
    auto *translator = new QTranslator;
    if (translator->load(QStringLiteral(":/tr/qtbase_ru.qm")))
        QCoreApplication::installTranslator(translator);
    // The program speaks Russian whatever the system's locale: without this, the framework's
    // own texts, dates and calendars would follow the locale beside the Russian ones.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));

    // Scene engine. Debian's Qt keeps its QML modules in the system folder, which must follow
    // the program's own two folders or no QtQuick import resolves.
    auto *engine = new QQmlApplicationEngine;
    const QString appDir = QCoreApplication::applicationDirPath();
    QStringList importPaths{appDir, appDir + QStringLiteral("/qml/")};
    const QString systemQml = QLibraryInfo::location(QLibraryInfo::Qml2ImportsPath);
    if (!importPaths.contains(systemQml))
        importPaths << systemQml;
    engine->setImportPathList(importPaths);

    // The application object, created by this first use.
    KalvorApplication *kalvor = KalvorApplication::instance();
    QObject::connect(kalvor, &KalvorApplication::quit, app, &QCoreApplication::quit);
    QObject::connect(engine, &QQmlEngine::warnings, kalvor, &KalvorApplication::warnings);

    // The day's exchange rates, awaited only a moment; the result does not matter, old or
    // built-in rates remain, and rates that come later reach the window.
    splashMessage(splash, QObject::tr("  Обновление котировок..."));
    kalvor->refreshRates();

    // The scene, then the application object published to it.
    splashMessage(splash, QObject::tr("  Загрузка приложения..."));
    engine->load(mainScene);
    engine->rootContext()->setContextProperty(QStringLiteral("App"), kalvor);

    auto teardown = [&](QUpdater *updater) {
        delete updater;
        // a rate request still on its way needs the application object
        kalvor->rateSource()->cancelUpdate();
        delete engine;
        delete splash;
        delete splashPixmap;
        kalvor->releaseWidgets();
        delete app;
    };

    // No main window: nothing to run.
    if (engine->rootObjects().isEmpty()) {
        teardown(nullptr);
        return 1;
    }

    // The day's rates and the title; the title goes last because it runs the ready step.
    QObject *root = engine->rootObjects().first();
    kalvor->setMainWindow(root);
    root->setProperty("eur", kalvor->currency(978));
    root->setProperty("usd", kalvor->currency(840));
    root->setProperty("title", kalvor->title(QString()));

    // The update check starts before its signals are connected, so the manifest
    // request never flashes a progress dialog.
    splashMessage(splash, QObject::tr("  Проверка обновления..."));
    auto *updater = new QUpdater(KALVOR_VERSION_MAJOR, KALVOR_VERSION_MINOR, KALVOR_VERSION_PATCH,
                                 updateManifestUrl(), QStringLiteral("ru"), nullptr);
    updater->checkUpdates();
    QObject::connect(updater, &QUpdater::needUpdate, kalvor, &KalvorApplication::onNeedUpdate,
                     Qt::DirectConnection);
    QObject::connect(updater, &QUpdater::updateReady, kalvor, &KalvorApplication::onUpdateReady,
                     Qt::DirectConnection);
    QObject::connect(updater, &QUpdater::updateStarted, app, &QCoreApplication::quit,
                     Qt::DirectConnection);
    QObject::connect(updater, &QUpdater::startProgress, kalvor,
                     &KalvorApplication::updateProgressStart, Qt::DirectConnection);
    QObject::connect(updater, &QUpdater::dataReadProgress, kalvor,
                     &KalvorApplication::updateProgress, Qt::DirectConnection);
    QObject::connect(updater, &QUpdater::endProgress, kalvor, &KalvorApplication::updateProgressEnd,
                     Qt::DirectConnection);
    QObject::connect(
        updater, &QUpdater::onError, kalvor,
        [kalvor](const QString &text) { kalvor->updateFailed(text); }, Qt::DirectConnection);

    // A project that a program ended without saving is offered first, once the window shows.
    QMetaObject::invokeMethod(root, "offerRecovery", Qt::QueuedConnection);

    // The first file named on the command line (a double-click in the file manager, which may
    // know a project by its content whatever its name) opens once the event loop runs, as if
    // it had been chosen in the open dialog; the status line names the others.
    if (!commandLine.files.isEmpty()) {
        const QString file = QFileInfo(commandLine.files.first()).absoluteFilePath();
        const QString notOpened = commandLine.notOpenedText();
        QMetaObject::invokeMethod(
            root,
            [root, file, notOpened]() {
                QMetaObject::invokeMethod(root, "openFile", Q_ARG(QVariant, file));
                if (!notOpened.isEmpty())
                    QMetaObject::invokeMethod(root, "msg", Q_ARG(QVariant, notOpened),
                                              Q_ARG(QVariant, 20));
            },
            Qt::QueuedConnection);
    }

    // Ended by the system (a logout, a shutdown, a closed terminal): no question can be asked,
    // so a changed project's recovery copy is written now and kept for the next start.
    bool terminated = false;
    TerminationWatcher watcher;
    QObject::connect(&watcher, &TerminationWatcher::terminationRequested, app, [&] {
        terminated = true;
        QMetaObject::invokeMethod(root, "writeRecoveryCopy");
        QCoreApplication::quit();
    });
    QObject::connect(app, &QGuiApplication::commitDataRequest, root,
                     [root] { QMetaObject::invokeMethod(root, "writeRecoveryCopy"); });

    // Run. A window closed while the splash was still up leaves nothing to run for; the
    // event loop would wait for a window that no longer exists.
    splash->hide();
    auto *window = qobject_cast<QWindow *>(root);
    const int result = (window && !window->isVisible()) ? 0 : QApplication::exec();
    // A program that ends by its own way out has had its project saved or given up.
    if (!terminated)
        kalvor->dropRecoveryCopy();

    // Teardown in order; the application object outlives this routine.
    teardown(updater);
    return result;
}
