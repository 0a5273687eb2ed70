#ifndef QUPDATER_H
#define QUPDATER_H

#include <QObject>
#include <QString>

// Checks the maker's update manifest and downloads and starts a newer installer.
class QUpdater : public QObject
{
    Q_OBJECT
public:
    QUpdater(int major, int revision, int build, const QString &url, const QString &lang,
             QObject *parent = nullptr);

signals:
    void startProgress();
    void dataReadProgress(int done, int total);
    void endProgress();
    void onError(QString errStr);
    void statusChanged(QString status);
    void needUpdate(QString descript, bool *update);
    void updateReady(bool *update);
    void updateStarted();

public slots:
    void checkUpdates();

private:
    QString m_url;
};

#endif
