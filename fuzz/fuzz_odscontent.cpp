// The spreadsheet filler on a damaged or foreign content.xml.
#include "odscontent.h"

#include <QCoreApplication>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    OdsContent ods;
    if (!ods.parse(QByteArray(reinterpret_cast<const char *>(data), int(size))))
        return 0;
    const QStringList header{"Дом", "7", "01.12.2026", "Иванов", "+7", "a@b", "1 234.0", "руб."};
    const QList<QStringList> rows{{"A-1", "строка\nвторая <&\"]]>", "12,5", "2", "25", "'1"},
                                  {"A-2", "  \t\x01", "x", "", "", "'2"},
                                  {"A-3"}};
    const QByteArray filled = ods.filled(header, rows, QLatin1Char(','));
    // The values must never make a template that reads back unreadable.
    OdsContent back;
    if (!filled.isEmpty() && back.parse(ods.filled({}, {}, QLatin1Char(','))) &&
        !back.parse(filled))
        std::abort();
    back.cellText(10, 2);
    return 0;
}
