#ifndef TESTENVIRONMENT_H
#define TESTENVIRONMENT_H

#include <QObject>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

// A throw-away home for one test process: settings, data, temporary folder and stubs of
// "xdg-open" and "xdg-email" first on PATH that record what the program asked the desktop for.
class TestEnvironment : public QObject
{
    Q_OBJECT
public:
    explicit TestEnvironment(QObject *parent = nullptr);

    Q_INVOKABLE QString path() const { return m_dir.path(); }
    Q_INVOKABLE QString configHome() const;
    // the user's data folder (the recovery copies)
    Q_INVOKABLE QString dataHome() const;
    Q_INVOKABLE QString tempPath() const;
    // The spreadsheets the program exported, anywhere below the temporary folder.
    Q_INVOKABLE QStringList exportedDocuments() const;
    // Every argument the stub opener received, one per call, oldest first.
    Q_INVOKABLE QStringList openedFiles() const;
    Q_INVOKABLE void clearOpenedFiles();
    // Makes the stub opener fail, as a missing desktop would.
    Q_INVOKABLE void setOpenerFails(bool fails);
    // What the stand-in mail opener was handed, one call a line, its arguments joined by "|";
    // and it failing, as on a machine with no mail program.
    Q_INVOKABLE QStringList mailedMessages() const;
    Q_INVOKABLE void setMailerFails(bool fails);
    // Environment for a child process that should see the same home.
    QProcessEnvironment processEnvironment() const;

private:
    QTemporaryDir m_dir;
};

#endif
