// The rate cache read back from a damaged settings file, through to the rates the main window
// is given: whatever the file holds, the euro and the dollar reach it as finite, positive
// amounts of roubles within the accepted range (surcharge included), or as the built-in pair.
#include "fuzzsupport.h"
#include "kalvorapplication.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <cmath>
#include <cstdint>

namespace {
// The accepted range of a rate, with the 2 % surcharge and its rounding to the kopeck.
const double lowest = 0.01;
const double highest = 1000000 * 1.02 + 0.01;

void check(KalvorApplication &app, int code)
{
    const double rate = app.currency(code);
    if (!std::isfinite(rate) || rate < lowest || rate > highest)
        qFatal("rates cache: currency(%d) gave %.17g", code, rate);
}
} // namespace

// An allocation far too large fails as it does without the sanitizer (the framework throws
// std::bad_alloc, which the cache reader takes as a damaged file), instead of ending the run.
extern "C" const char *__asan_default_options()
{
    return "allocator_may_return_null=1";
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A folder of its own for every input: the settings store keeps files it has read in
    // memory, and must read this one afresh.
    static int run = 0;
    const QString home = QDir::tempPath() + QStringLiteral("/kalvor-fuzz-cache/%1").arg(run++ % 2);
    QDir(home).removeRecursively();
    QDir().mkpath(home);
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, home);
    QFile cache(home + QStringLiteral("/Quorlant.conf"));
    if (!cache.open(QIODevice::WriteOnly))
        return 0;
    cache.write(reinterpret_cast<const char *>(data), qint64(size));
    cache.close();

    KalvorApplication app;
    check(app, 978);
    check(app, 840);
    app.releaseWidgets();
    return 0;
}
