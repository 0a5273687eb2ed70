/*
 * Finds a writable folder for temporary files and makes private ones inside it; path() and
 * createPrivate() both test their candidate with isUsable() and report failure as an empty string.
 */
#include "temporaryfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

QString TemporaryFolder::path()
{
    const QString user = QDir::tempPath();
    if (isUsable(user))
        return QDir::cleanPath(user);
    const QString system = systemPath();
    return isUsable(system) ? system : QString();
}

QString TemporaryFolder::systemPath()
{
#ifdef Q_OS_WIN
    const QString root = qEnvironmentVariable("SystemRoot");
    // Without SystemRoot the result stays empty, which isUsable() rejects, instead of becoming a
    // bare "/Temp".
    return root.isEmpty() ? QString() : QDir::fromNativeSeparators(root) + QStringLiteral("/Temp");
#else
    return QStringLiteral("/tmp");
#endif
}

QString TemporaryFolder::createPrivate(const QString &parent, const QString &prefix)
{
    if (!isUsable(parent))
        return QString();
    QTemporaryDir dir(QDir(parent).filePath(prefix + QStringLiteral("XXXXXX")));
    if (!dir.isValid())
        return QString();
    // Otherwise the destructor of dir would delete the new folder on return.
    dir.setAutoRemove(false);
    return dir.path();
}

bool TemporaryFolder::isUsable(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QFileInfo info(folder);
    return info.isAbsolute() && info.isDir() && info.isWritable();
}
