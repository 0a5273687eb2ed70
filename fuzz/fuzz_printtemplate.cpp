// The print placeholder engine: the first byte chooses whether the input is the template (with
// a fixed record) or the record's values (with the program's own template).
#include "fuzzsupport.h"
#include "reports/reportprinter.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // One folder serves every run in the process; the template in it is truncated and rewritten
    // each time.
    static QTemporaryDir dir;
    if (size < 1)
        return 0;
    // Skips the choosing byte, so a one-byte input gives an empty text. Malformed UTF-8 becomes
    // replacement characters here, so the template written below is always valid UTF-8.
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data) + 1, int(size) - 1);
    const QStringList parts = text.split(QLatin1Char('\x01'));

    QVariantMap record;
    QString path = ReportPrinter::printTemplatePath();
    if (data[0] & 1) {
        path = dir.filePath(QStringLiteral("template.html"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(text.toUtf8());
        // Closing flushes the buffered text to disk before fillTemplate gets the path.
        file.close();
        // The title's value is itself a placeholder, and the second row lacks the first one's
        // keys.
        record = {{"title", "{$name}"},
                  {"name", "<b>&amp;</b>"},
                  {"total", "1 234.0"},
                  {"spec", QVariantList{QVariantMap{{"articul", "A"}, {"caption", "x\ny"}},
                                        QVariantMap{{"title", "row"}}}}};
    } else {
        const QStringList keys{"title", "number", "datestr", "name", "phone", "email", "total"};
        // With fewer than seven parts, the remaining keys stay absent from the record.
        for (int i = 0; i < keys.size() && i < parts.size(); ++i)
            record.insert(keys[i], parts[i]);
        QVariantList spec;
        // Ten parts give one row, from parts 7 and 8 with amount 7; part 9 has no partner and is
        // dropped.
        for (int i = keys.size(); i + 1 < parts.size(); i += 2)
            spec << QVariantMap{{"articul", parts[i]}, {"caption", parts[i + 1]}, {"amount", i}};
        record.insert("spec", spec);
    }
    ReportPrinter::fillTemplate(path, record);
    return 0;
}
