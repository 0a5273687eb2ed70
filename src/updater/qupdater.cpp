#include "qupdater.h"

QUpdater::QUpdater(int, int, int, const QString &url, const QString &, QObject *parent)
    : QObject(parent), m_url(url)
{
}

void QUpdater::checkUpdates() {}
