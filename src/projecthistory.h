#ifndef PROJECTHISTORY_H
#define PROJECTHISTORY_H

#include <QString>
#include <QStringList>

class QSettings;

// The project files last opened or saved, newest first, and the folder they were in: the
// file dialogs start there and offer the others.
class ProjectHistory
{
public:
    static const int maxProjects = 10;

    explicit ProjectHistory(QSettings *settings);

    // Opened or saved just now.
    void remember(const QString &path);
    // The folder of the last project, while it still exists; "" otherwise.
    QString folder() const;
    // The last projects that still exist, newest first.
    QStringList projects() const;
    // Their folders, each once, newest first.
    QStringList folders() const;

private:
    QSettings *m_settings;
};

#endif
