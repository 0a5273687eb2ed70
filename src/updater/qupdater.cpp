#include "qupdater.h"

#include "platform/qhttp.h"
#include "platform/shellopener.h"
#include "platform/temporaryfolder.h"
#include "xmlprecheck.h"

#include <QAuthenticator>
#include <QCryptographicHash>
#include <QDir>
#include <QDomDocument>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <sodium.h>

namespace {
// A Linux build reads its own installers and never downloads a Windows one.
#ifdef Q_OS_WIN
const char sourcesElement[] = "windows";
#else
const char sourcesElement[] = "linux";
#endif

// Far above any installer of the program; a server sending more is not sending one.
const qint64 maxInstallerBytes = 512 * 1024 * 1024;
// Without a byte for this long a request is given up (the setting "update/timeout").
const int defaultStallMs = 30000;

int numberAttribute(const QDomElement &element, const QString &name)
{
    bool ok = false;
    const int value = element.attribute(name).toInt(&ok, 10);
    return ok ? value : 0;
}

UpdateVersion readVersion(const QDomElement &element)
{
    UpdateVersion v;
    v.major = numberAttribute(element, QStringLiteral("version"));
    v.revision = numberAttribute(element, QStringLiteral("revision"));
    v.build = numberAttribute(element, QStringLiteral("build"));
    return v;
}

QString elementText(const QDomElement &element)
{
    return element.firstChild().nodeValue();
}

QString versionText(const UpdateVersion &v)
{
    return QStringLiteral("%1.%2.%3").arg(v.major).arg(v.revision).arg(v.build);
}

// The installer's name is the program's own: only an extension of the announced file, which
// a command template may need, is kept.
QString installerName(const QString &sourceUrl, const UpdateVersion &version)
{
    static const QRegularExpression extension(QStringLiteral("\\.[A-Za-z0-9]{1,10}$"));
    const QRegularExpressionMatch m = extension.match(QUrl(sourceUrl).fileName());
    return QStringLiteral("kalvor-") + versionText(version) +
           (m.hasMatch() ? m.captured() : QString());
}

QByteArray decodeBase64(const QString &text)
{
    const auto result = QByteArray::fromBase64Encoding(text.trimmed().toLatin1(),
                                                       QByteArray::AbortOnBase64DecodingErrors);
    return result ? *result : QByteArray();
}

// What a command template may open. Only the downloaded installer ("%1", or the
// lowest-numbered marker alone, or nothing) or what the user picks ("%FILE", "%DIR") is ever
// opened: any other text would have the shell open something the maker did not sign.
enum class LaunchTarget
{
    Installer,
    PickedFile,
    PickedFolder,
    Refused
};

LaunchTarget launchTarget(const QString &command)
{
    static const QRegularExpression marker(QStringLiteral("^%\\d\\d?$"));
    if (command.isEmpty() || marker.match(command).hasMatch())
        return LaunchTarget::Installer;
    if (command == QLatin1String("%FILE"))
        return LaunchTarget::PickedFile;
    if (command == QLatin1String("%DIR"))
        return LaunchTarget::PickedFolder;
    return LaunchTarget::Refused;
}

QString commandFault(const QString &command)
{
    return QUpdater::tr("недопустимая команда запуска «%1»").arg(command);
}

} // namespace

QUpdater::QUpdater(int major, int revision, int build, const QString &url, const QString &lang,
                   QObject *parent, const QString &trustedKey)
    : QObject(parent), http(new QHttp(this)), url(url), timer(new QTimer(this)),
      lang(lang.isEmpty() ? QStringLiteral("ru") : lang)
{
    localVersion.major = major;
    localVersion.revision = revision;
    localVersion.build = build;
    const QByteArray key = decodeBase64(trustedKey);
    if (key.size() == crypto_sign_PUBLICKEYBYTES)
        this->trustedKey = key;
    bool ok = false;
    const int timeout = QSettings().value(QStringLiteral("update/timeout")).toInt(&ok);
    stallTimeout = ok && timeout > 0 ? timeout : defaultStallMs;

    connect(http, &QHttp::authenticationRequired, this, &QUpdater::authenticationRequired);
    connect(http, &QHttp::dataReadProgress, this, &QUpdater::dataReadProgress);
    connect(http, &QHttp::done, this, &QUpdater::done);
}

QUpdater::~QUpdater()
{
    // The client writes into members of ours: it must not outlive them.
    http->disconnect(this);
    delete http;
}

void QUpdater::setAuthentication(const QString &userName, const QString &userPassword)
{
    user = userName;
    password = userPassword;
}

void QUpdater::attachStatusBar(QStatusBar *bar, int timeout)
{
    if (statusBar || !bar)
        return;
    statusBar = bar;
    messageTimeout = timeout;
    // Hidden before they are added, so the status bar does not show them.
    statusLabel = new QLabel;
    statusLabel->setFrameShape(QFrame::NoFrame);
    statusLabel->hide();
    progressBar = new QProgressBar;
    progressBar->setRange(0, 100);
    progressBar->setMaximumWidth(200);
    progressBar->hide();
    bar->addPermanentWidget(statusLabel);
    bar->addPermanentWidget(progressBar);
    timer->setInterval(timeout);

    connect(timer, &QTimer::timeout, this, &QUpdater::onUpdateClearMessages);
    connect(this, &QUpdater::statusChanged, statusLabel, &QWidget::show);
    connect(this, &QUpdater::statusChanged, statusLabel, &QLabel::setText);
    connect(this, &QUpdater::onError, statusLabel, &QLabel::setText);
    connect(this, &QUpdater::startProgress, progressBar, &QWidget::show);
    connect(this, &QUpdater::endProgress, progressBar, &QWidget::hide);
    connect(this, &QUpdater::endProgress, timer, qOverload<>(&QTimer::start));
}

void QUpdater::authenticationRequired(QString, quint16, QAuthenticator *authenticator)
{
    if (!authenticator)
        return;
    authenticator->setUser(user);
    authenticator->setPassword(password);
}

void QUpdater::onUpdateClearMessages()
{
    if (statusLabel) {
        statusLabel->clear();
        statusLabel->hide();
    }
    if (progressBar)
        progressBar->hide();
    timer->stop();
}

void QUpdater::onDataReadProgress(int done, int total)
{
    if (!progressBar)
        return;
    // Size not known yet: a busy indicator rather than a division by zero.
    if (total <= 0) {
        progressBar->setRange(0, 0);
        return;
    }
    progressBar->setRange(0, 100);
    progressBar->setValue(int(qint64(done) * 100 / total));
}

void QUpdater::checkUpdates()
{
    // Without the maker's key nothing could ever be started: no server is even asked.
    if (trustedKey.isEmpty()) {
        emit onError(tr("Ошибка обновления: в программе нет ключа проверки подписи"));
        return;
    }
    if (!busy.tryLock())
        return;
    sourceUrl.clear();
    installCommand.clear();
    sourceSignature.clear();
    buffer.close();
    buffer.open(QIODevice::WriteOnly);
    target = &buffer;
    stage = 1;
    emit statusChanged(tr("Проверка обновления"));
    request(url);
}

void QUpdater::request(const QString &address)
{
    emit startProgress();
    emit dataReadProgress(0, 0);
    const QUrl u(address);
    const QHttp::ConnectionMode mode =
        u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
            ? QHttp::ConnectionModeHttps
            : QHttp::ConnectionModeHttp;
    const int port = u.port();
    const quint16 usedPort = (port >= 1 && port <= 65534)
                                 ? quint16(port)
                                 : quint16(mode == QHttp::ConnectionModeHttps ? 443 : 80);
    http->setHost(u.host(QUrl::FullyDecoded), mode, usedPort);
    http->setBodyLimit(stage == 1 ? qint64(XmlPreCheck::maxBytes) : maxInstallerBytes);
    http->setStallTimeout(stallTimeout);
    requestId = http->get(u.path(QUrl::FullyDecoded), target);
}

void QUpdater::done(bool error)
{
    emit endProgress();

    if (error) {
        errorText.clear();
        if (stage == 1) {
            errorText += tr("Ошибка получения информации об обновлении: ");
        } else if (stage == 2) {
            errorText += tr("Ошибка загрузки файла обновления: ");
            discardDownload();
        }
        errorText += http->errorString();
        emit onError(errorText);
        releaseBusy();
        return;
    }

    if (stage == 2) {
        finishDownload();
        return;
    }
    if (stage != 1)
        return;

    buffer.close();
    switch (evaluateManifest(buffer.data())) {
    case 1:
        emit statusChanged(tr("Обновление не требуется"));
        releaseBusy();
        break;
    case 0: {
        emit statusChanged(tr("Обнаружена новая версия: %1.%2.%3")
                               .arg(remoteVersion.major)
                               .arg(remoteVersion.revision)
                               .arg(remoteVersion.build));
        bool update = false;
        emit needUpdate(description, &update);
        if (!update) {
            releaseBusy();
            return;
        }
        startDownload();
        break;
    }
    default:
        emit onError(errorText);
        releaseBusy();
        break;
    }
}

int QUpdater::evaluateManifest(const QByteArray &bytes)
{
    XmlPreCheck::Failure failure;
    QDomDocument document;
    if (!XmlPreCheck::accepts(bytes, &failure) ||
        !document.setContent(bytes, &failure.message, &failure.line, &failure.column)) {
        errorText = tr("Ошибка получения информации об обновлении: %1 [%2:%3]")
                        .arg(failure.message, QString::number(failure.line),
                             QString::number(failure.column));
        return -1;
    }

    QDomElement update = document.documentElement();
    if (update.tagName() != QLatin1String("update"))
        update = QDomElement();
    remoteVersion = readVersion(update);

    for (QDomElement d = update.firstChildElement(QStringLiteral("description")); !d.isNull();
         d = d.nextSiblingElement(QStringLiteral("description"))) {
        if (d.attribute(QStringLiteral("lang"), QStringLiteral("ru")) == lang)
            description = elementText(d);
    }

    // The last source that is not below a higher one before it and that this version reaches.
    UpdateVersion best;
    const QDomElement sources = update.firstChildElement(QStringLiteral("install"))
                                    .firstChildElement(QLatin1String(sourcesElement));
    for (QDomElement s = sources.firstChildElement(QStringLiteral("source")); !s.isNull();
         s = s.nextSiblingElement(QStringLiteral("source"))) {
        const UpdateVersion v = readVersion(s);
        if (v < best)
            continue;
        best = v;
        // Without the maker's key nothing could ever be launched: no installer is usable.
        if (!trustedKey.isEmpty() && !(localVersion < v)) {
            sourceUrl = elementText(s);
            installCommand = s.attribute(QStringLiteral("cmd"));
            sourceSignature = s.attribute(QStringLiteral("sig"));
        }
    }

    if (remoteVersion > localVersion) {
        if (sourceUrl.isEmpty()) {
            errorText = tr("Ошибка обновления: дистрибутив для данной ОС не обнаружен");
            return 3;
        }
        return 0;
    }
    if (remoteVersion < localVersion)
        return 2;
    errorText = tr("Обновление не требуется");
    return 1;
}

void QUpdater::startDownload()
{
    stage = 2;
    downloadVersion = versionText(remoteVersion);
    file.close();
    // The temporary folder is shared: the installer goes into a new folder that only this
    // user may enter, under a name of the program's making, created exclusively.
    const QString folder =
        TemporaryFolder::createPrivate(TemporaryFolder::path(), QStringLiteral("kalvor-update-"));
    localFile = folder.isEmpty()
                    ? QString()
                    : folder + QLatin1Char('/') + installerName(sourceUrl, remoteVersion);
    file.setFileName(localFile);
    if (folder.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        errorText =
            tr("Ошибка создания файла обновления: %1")
                .arg(folder.isEmpty() ? tr("no usable temporary folder") : file.errorString());
        if (!folder.isEmpty())
            QDir().rmdir(folder);
        emit onError(errorText);
        releaseBusy();
        return;
    }
    target = &file;
    emit statusChanged(tr("Загрузка обновления"));
    request(sourceUrl);
}

void QUpdater::finishDownload()
{
    // A write that fails only now (a full disk) leaves an incomplete installer.
    if (!file.flush()) {
        errorText = tr("Ошибка загрузки файла обновления: ") + file.errorString();
        discardDownload();
        emit onError(errorText);
        releaseBusy();
        return;
    }
    file.close();
    emit statusChanged(tr("Загрузка завершена"));
    releaseBusy();

    // The question runs a nested event loop in which another check may start: the launch
    // works on what belongs to this download.
    const QString installer = localFile;
    const QString command = installCommand;
    const QString signature = sourceSignature;
    const QString version = downloadVersion;
    // A download that can never be started is refused before the user is asked to close the
    // program for it.
    const QString fault = launchTarget(command) == LaunchTarget::Refused
                              ? commandFault(command)
                              : installerFault(installer, signature, version);
    if (!fault.isEmpty()) {
        refuse(fault, installer);
        return;
    }
    bool update = false;
    emit updateReady(&update);
    if (!update)
        return;
    launch(installer, command, signature, version);
}

void QUpdater::discardDownload()
{
    // An incomplete installer is of no use to anyone.
    file.close();
    removeInstaller(localFile);
}

void QUpdater::removeInstaller(const QString &path)
{
    if (path.isEmpty())
        return;
    QFile::remove(path);
    QDir().rmdir(QFileInfo(path).path());
}

void QUpdater::refuse(const QString &reason, const QString &installer)
{
    removeInstaller(installer);
    errorText = tr("Ошибка запуска программы обновления: %1").arg(reason);
    emit onError(errorText);
}

QByteArray QUpdater::signedMessage(const QString &version, QIODevice *installer)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(installer))
        return QByteArray();
    return version.toLatin1() + '\n' + hash.result().toHex();
}

void QUpdater::launch(const QString &installer, const QString &command, const QString &signature,
                      const QString &version)
{
    // The text is opened as one document, never run as a command line. Slashes stay: the
    // opener turns them into the platform's separators itself.
    QString document = installer;
    switch (launchTarget(command)) {
    case LaunchTarget::Installer:
        break;
    case LaunchTarget::PickedFile:
        document = QFileDialog::getOpenFileName(nullptr, tr("Выбор файла"));
        break;
    case LaunchTarget::PickedFolder:
        document = QFileDialog::getExistingDirectory(nullptr, tr("Выбор каталога"), QString(),
                                                     QFileDialog::ShowDirsOnly);
        break;
    case LaunchTarget::Refused:
        refuse(commandFault(command), installer);
        return;
    }
    // cancelled: nothing is started, and nothing went wrong
    if (document.isEmpty())
        return;
    // Checked once more right before it is opened, whatever is opened: only a download that
    // has proved to come from the maker lets anything start.
    const QString fault = installerFault(installer, signature, version);
    if (!fault.isEmpty()) {
        refuse(fault, installer);
        return;
    }
    if (!ShellOpener::open(document)) {
        // The installer is sound: kept, and named, so that it can be started by hand.
        errorText = tr("Ошибка запуска программы обновления: не удалось открыть %1")
                        .arg(QDir::toNativeSeparators(document));
        emit onError(errorText);
        return;
    }
    emit updateStarted();
}

QString QUpdater::installerFault(const QString &path, const QString &signature,
                                 const QString &version) const
{
    if (signature.trimmed().isEmpty())
        return tr("дистрибутив не подписан");
    const QByteArray sig = decodeBase64(signature);
    if (sig.size() != crypto_sign_BYTES)
        return tr("подпись дистрибутива повреждена");
    if (trustedKey.size() != crypto_sign_PUBLICKEYBYTES || sodium_init() < 0)
        return tr("в программе нет ключа проверки подписи");
    const QFileInfo info(path);
    QFile installer(path);
    if (info.isSymLink() || !info.isFile() || !installer.open(QIODevice::ReadOnly))
        return tr("загруженный дистрибутив не читается");
    // The signature covers the version the file was announced as, so a correctly signed older
    // installer cannot be offered as a newer one.
    const QByteArray message = signedMessage(version, &installer);
    if (message.isEmpty())
        return tr("загруженный дистрибутив не читается");
    if (crypto_sign_verify_detached(
            reinterpret_cast<const unsigned char *>(sig.constData()),
            reinterpret_cast<const unsigned char *>(message.constData()), quint64(message.size()),
            reinterpret_cast<const unsigned char *>(trustedKey.constData())) != 0)
        return tr("подпись не подходит к дистрибутиву версии %1").arg(version);
    return QString();
}

void QUpdater::releaseBusy()
{
    // Ends unlocked whether or not it was held.
    busy.tryLock();
    busy.unlock();
}
