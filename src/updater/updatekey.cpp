// The maker's public key, a build setting. Alone in its file so that a program linked from
// the core library with another key (the tests' own) needs nothing else changed.
#include "qupdater.h"

#ifndef KALVOR_UPDATE_PUBLIC_KEY
#define KALVOR_UPDATE_PUBLIC_KEY ""
#endif

QString QUpdater::defaultTrustedKey()
{
    return QStringLiteral(KALVOR_UPDATE_PUBLIC_KEY);
}
