// The update manifest evaluation: version comparison, descriptions and the installer choice.
#include "fuzzsupport.h"
#include "updater/qupdater.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QUpdater updater(0, 9, 0, QStringLiteral("http://127.0.0.1:9/kalvor.xml"),
                     QStringLiteral("ru"));
    updater.evaluateManifest(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    return 0;
}
