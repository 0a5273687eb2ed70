/*
 * Keeps the recent project paths in the settings: remember() writes the list, while projects() and
 * folders() filter it on reading, so a missing file stays stored and reappears once it is back.
 */
#include "projecthistory.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {
const QString folderKey = QStringLiteral("files/folder");
const QString projectsKey = QStringLiteral("files/recent");
} // namespace

ProjectHistory::ProjectHistory(QSettings *settings) : m_settings(settings) {}

void ProjectHistory::remember(const QString &path)
{
    if (path.isEmpty())
        return;
    const QFileInfo file(path);
    const QString absolute = file.absoluteFilePath();
    QStringList list = m_settings->value(projectsKey).toStringList();
    // Removing first moves a known path to the front without a duplicate: B remembered in A, B, C
    // gives B, A, C.
    list.removeAll(absolute);
    list.prepend(absolute);
    while (list.size() > maxProjects)
        list.removeLast();
    m_settings->setValue(projectsKey, list);
    // Stored apart from the list, so folder() still answers after the project file itself is gone.
    m_settings->setValue(folderKey, file.absolutePath());
}

QString ProjectHistory::folder() const
{
    const QString folder = m_settings->value(folderKey).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

QStringList ProjectHistory::projects() const
{
    QStringList existing;
    for (const QString &path : m_settings->value(projectsKey).toStringList()) {
        if (QFileInfo(path).isFile())
            existing << path;
    }
    return existing;
}

QStringList ProjectHistory::folders() const
{
    QStringList list;
    for (const QString &path : projects()) {
        const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
        // The first occurrence wins, which keeps the order of projects(): /a/1, /b/2, /a/3 give
        // /a, /b.
        if (!list.contains(folder))
            list << folder;
    }
    return list;
}
