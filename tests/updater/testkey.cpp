// Linked into the real program in place of the build's key (see updatekey.cpp).
#include "testsigningkey.h"
#include "updater/qupdater.h"

QString QUpdater::defaultTrustedKey()
{
    return TestSigningKey::publicKey();
}
