#include "projectfile.h"

#include <QObject>

bool ProjectFile::save(const QString &, const QVariant &)
{
    return false;
}

QVariant ProjectFile::load(const QString &)
{
    return QObject::tr("Cannot open file");
}
