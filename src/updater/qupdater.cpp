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

// Fills every occurrence of the lowest-numbered "%n" marker, as QString::arg would, but
// leaves a text without markers alone.
QString fillLowestMarker(const QString &text, const QString &value)
{
    static const QRegularExpression marker(QStringLiteral("%(\\d\\d?)"));
    int lowest = -1;
    auto it = marker.globalMatch(text);
    while (it.hasNext()) {
        const int n = it.next().captured(1).toInt();
        if (lowest < 0 || n < lowest)
            lowest = n;
    }
    if (lowest < 0)
        return text;
    QString result;
    int from = 0;
    it = marker.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1).toInt() != lowest)
            continue;
        result += text.midRef(from, m.capturedStart() - from);
        result += value;
        from = m.capturedEnd();
    }
    result += text.midRef(from);
    return result;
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
    if (!localFile.isEmpty()) {
        QFile::remove(localFile);
        QDir().rmdir(QFileInfo(localFile).path());
    }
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
    QString text = fillLowestMarker(command.isEmpty() ? QStringLiteral("%1") : command, installer);
    QString pickedFile;
    QString pickedFolder;
    if (text.contains(QLatin1String("%FILE"), Qt::CaseInsensitive)) {
        pickedFile = QFileDialog::getOpenFileName(nullptr, tr("Выбор файла"));
        if (pickedFile.isEmpty())
            return;
        text.replace(QLatin1String("%FILE"), pickedFile);
    }
    if (text.contains(QLatin1String("%DIR"), Qt::CaseInsensitive)) {
        pickedFolder = QFileDialog::getExistingDirectory(nullptr, tr("Выбор каталога"), QString(),
                                                         QFileDialog::ShowDirsOnly);
        if (pickedFolder.isEmpty())
            return;
        text.replace(QLatin1String("%DIR"), pickedFolder);
    }
    // Slashes stay: the opener turns them into the platform's separators itself.

    // The text is opened as one document, never run as a command line: only the downloaded
    // installer or what the user picked may be opened, and only once the download has proved
    // to come from the maker.
    const bool allowed = text == installer || (!pickedFile.isEmpty() && text == pickedFile) ||
                         (!pickedFolder.isEmpty() && text == pickedFolder);
    if (!allowed || !verifyInstaller(installer, signature, version) || !ShellOpener::open(text)) {
        errorText = tr("Ошибка запуска программы обновления");
        emit onError(errorText);
        return;
    }
    emit updateStarted();
}

bool QUpdater::verifyInstaller(const QString &path, const QString &signature,
                               const QString &version) const
{
    const QByteArray sig = decodeBase64(signature);
    if (trustedKey.size() != crypto_sign_PUBLICKEYBYTES || sig.size() != crypto_sign_BYTES)
        return false;
    if (sodium_init() < 0)
        return false;
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile())
        return false;
    QFile installer(path);
    if (!installer.open(QIODevice::ReadOnly))
        return false;
    // The signature covers the version the file was announced as, so a correctly signed older
    // installer cannot be offered as a newer one.
    const QByteArray message = signedMessage(version, &installer);
    if (message.isEmpty())
        return false;
    return crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char *>(sig.constData()),
               reinterpret_cast<const unsigned char *>(message.constData()),
               quint64(message.size()),
               reinterpret_cast<const unsigned char *>(trustedKey.constData())) == 0;
}

void QUpdater::releaseBusy()
{
    // Ends unlocked whether or not it was held.
    busy.tryLock();
    busy.unlock();
}
