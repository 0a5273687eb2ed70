/*
 * Decodes every stored value once as a trial, and moves the file out of the way if that throws.
 */
#include "settingsfile.h"

#include <QFile>
#include <QSettings>
#include <QStringList>
#include <new>

bool SettingsFile::isReadable(QSettings &settings)
{
    try {
        const QStringList keys = settings.allKeys();
        for (const QString &key : keys)
            settings.value(key);
        return true;
    } catch (const std::bad_alloc &) {
        return false;
    }
}

bool SettingsFile::setAsideIfUnreadable(QSettings &settings)
{
    if (isReadable(settings))
        return true;
    const QString name = settings.fileName();
    const QString aside = name + QStringLiteral(".damaged");
    // QFile::rename does not overwrite an existing file, so an older copy has to go first.
    QFile::remove(aside);
    if (!QFile::rename(name, aside))
        QFile::remove(name);
    return false;
}
