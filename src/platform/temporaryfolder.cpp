/*
 * Finds a writable place for temporary files and makes private folders in it. path() picks a
 * parent; createPrivate() and ownFolder() test the parent they are given again through isUsable()
 * and report failure as an empty string. Nothing is remembered between calls, so each one looks at
 * the disk anew.
 */
#include "temporaryfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#ifndef Q_OS_WIN
#include <QFile>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The fixed folder when it is, or could be made, the user's private one.
QString usableOwnFolder(const QString &parent)
{
#ifdef Q_OS_WIN
    // The user's temporary folder is the user's own already.
    const QString path = QDir(parent).filePath(QStringLiteral("kalvor"));
    QDir().mkdir(path);
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink() ? path : QString();
#else
    const QString path = QDir(parent).filePath(QStringLiteral("kalvor-%1").arg(geteuid()));
    const QByteArray name = QFile::encodeName(path);
    // A name already taken is no failure yet: mkdir leaves its holder untouched, and the checks
    // below decide whether it may be used.
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    struct stat st;
    // lstat does not follow a link, so a link to a folder fails S_ISDIR. The mask also covers the
    // setuid, setgid and sticky bits: 0700 passes, 0755 and 01700 do not.
    if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() ||
        (st.st_mode & 07777) != 0700)
        return QString();
    return path;
#endif
}

} // namespace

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
    // Otherwise the folder would be deleted as dir goes out of scope.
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

QString TemporaryFolder::ownFolder(const QString &parent)
{
    if (!isUsable(parent))
        return QString();
    const QString own = usableOwnFolder(parent);
    return own.isEmpty() ? createPrivate(parent, QStringLiteral("kalvor-export-")) : own;
}
