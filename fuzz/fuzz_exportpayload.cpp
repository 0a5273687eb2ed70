// The office-export library's reader of the Windows-1251 export record, and the spreadsheet
// filler fed with what it read.
#include "calcpayload.h"
#include "odscontent.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QByteArray content = [] {
        QFile file(QStringLiteral(KALVOR_FUZZ_ODS_CONTENT));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    const CalcPayload payload =
        CalcPayload::decode(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    if (payload.rows.size() > 200)
        return 0;
    // Whatever the values, the filled template must read back.
    OdsContent ods, back;
    if (ods.parse(content) &&
        !back.parse(ods.filled(payload.header, payload.rows, QLatin1Char(','))))
        std::abort();
    return 0;
}
