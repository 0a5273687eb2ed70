// The update manifest evaluation: version comparison, descriptions and the installer choice.
#include "fuzzsupport.h"
#include "updater/qupdater.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzApplication(argc, argv);
    fuzzMaxLen(argc, argv, documentMaxLen);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // With a key, as a build that can update: without one no source is ever chosen.
    static const QString key = QString::fromLatin1(QByteArray(32, 'k').toBase64());
    QUpdater updater(0, 9, 0, QStringLiteral("http://127.0.0.1:9/kalvor.xml"), QStringLiteral("ru"),
                     nullptr, key);
    updater.evaluateManifest(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    return 0;
}
