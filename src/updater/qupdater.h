#ifndef QUPDATER_H
#define QUPDATER_H

#include "updateversion.h"

#include <QAuthenticator>
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>

class QHttp;
class QLabel;
class QProgressBar;
class QStatusBar;
class QTimer;

// Checks the maker's update manifest, downloads a newer installer and starts it once its
// signature has been checked against the trusted key. Reports only through its signals.
class QUpdater : public QObject
{
    Q_OBJECT
public:
    // trustedKey: base64 of the maker's raw 32-byte Ed25519 public key. Without a valid key
    // no installer is ever started.
    QUpdater(int major, int revision, int build, const QString &url, const QString &lang,
             QObject *parent = nullptr, const QString &trustedKey = defaultTrustedKey());
    ~QUpdater() override;

    // The key the program was built with (empty unless the build set one).
    static QString defaultTrustedKey();

    // Credentials for servers that ask for HTTP authentication.
    void setAuthentication(const QString &userName, const QString &userPassword);
    // Shows the status texts and the progress in a status bar; they stay for timeout ms after
    // each request.
    void attachStatusBar(QStatusBar *bar, int timeout);
    // Reads a manifest and chooses the installer: 0 a newer version with an installer for this
    // system, 1 the same version, 2 an older one, 3 newer but no installer, -1 not well-formed.
    int evaluateManifest(const QByteArray &bytes);
    // What the maker signs for an installer announced as version ("0.9.3"): the version, a
    // line feed and the SHA-256 of the file's bytes in lower-case hex. Empty when the file
    // cannot be read.
    static QByteArray signedMessage(const QString &version, QIODevice *installer);

signals:
    void startProgress();
    void dataReadProgress(int done, int total);
    void endProgress();
    void onError(QString errStr);
    void statusChanged(QString status);
    void needUpdate(QString descript, bool *update);
    void updateReady(bool *update);
    void updateStarted();

protected slots:
    void authenticationRequired(QString, quint16, QAuthenticator *authenticator);
    void done(bool error);
    void onUpdateClearMessages();
    void onDataReadProgress(int done, int total);

public slots:
    void checkUpdates();

private:
    void request(const QString &address);
    void startDownload();
    void finishDownload();
    void discardDownload();
    static void removeInstaller(const QString &path);
    // Gives up an update that may not be started: says why and removes its download, if any.
    void refuse(const QString &reason, const QString &installer);
    void launch(const QString &installer, const QString &command, const QString &signature,
                const QString &version);
    // Why the download may not be started, or "" when its signature checks out.
    QString installerFault(const QString &path, const QString &signature,
                           const QString &version) const;
    void releaseBusy();

    int requestId = 0;
    QHttp *http;
    QString url;
    QBuffer buffer;
    QMutex busy;
    QString user;
    QString password;
    QString errorText;
    QIODevice *target = nullptr;
    QFile file;
    QString description;
    UpdateVersion localVersion;
    UpdateVersion remoteVersion;
    QString sourceUrl;
    QString localFile;
    QString installCommand;
    QPointer<QStatusBar> statusBar;
    QPointer<QLabel> statusLabel;
    QPointer<QProgressBar> progressBar;
    int messageTimeout = 0;
    QTimer *timer;
    QString lang;
    int stage = 0;
    // The chosen source's "sig": kept and reset together with sourceUrl and installCommand.
    QString sourceSignature;
    QByteArray trustedKey;
    // The version the installer being downloaded was announced as; its signature covers it.
    QString downloadVersion;
    int stallTimeout = 0;
};

#endif
