// The central bank's daily rates document.
#include "fuzzsupport.h"
#include "rates/jcbrcurrency.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzApplication(argc, argv);
    fuzzMaxLen(argc, argv, documentMaxLen);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // One object serves all inputs, so a document is parsed by a source that has already been
    // through the earlier ones.
    static JCbrCurrency *source = new JCbrCurrency;
    const QByteArray body(reinterpret_cast<const char *>(data), int(size));
    // Rates are asked for only after a document that parsed, and the answers are ignored.
    if (source->parseDaily(body)) {
        double value = 0;
        source->rate(978, value);
        source->rate(840, value);
    }
    return 0;
}
