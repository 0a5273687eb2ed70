/*
 * Decodes an export record in one pass: the bytes become text, the part before the first header
 * end gives the header values, and the rest is split into rows and then values.
 */
#include "calcpayload.h"

#include <QTextCodec>
#include <QVector>

namespace {
const QChar headerSeparator(0x02);
const QChar headerEnd(0x05);
const QChar valueEnd(0x03);
const QChar rowEnd(0x02);
} // namespace

CalcPayload CalcPayload::decode(const QByteArray &bytes)
{
    CalcPayload payload;
    QTextCodec *codec = QTextCodec::codecForName("Windows-1251");
    const QString text = codec ? codec->toUnicode(bytes) : QString::fromLatin1(bytes);

    const int end = text.indexOf(headerEnd);
    const QString header = end < 0 ? text : text.left(end);
    payload.header = header.split(headerSeparator);
    // Without a header end the whole text counts as header and there are no rows.
    if (end < 0)
        return payload;

    // Split as references into the text: only the values themselves become strings.
    const QVector<QStringRef> rows = text.midRef(end + 1).split(rowEnd);
    payload.rows.reserve(rows.size());
    for (QStringRef row : rows) {
        if (row.isEmpty())
            continue;
        // The last value is closed by its own mark, so splitting "a", end, "b", end as it stands
        // would give three values, the third empty.
        if (row.endsWith(valueEnd))
            row.chop(1);
        QStringList values;
        const QVector<QStringRef> parts = row.split(valueEnd);
        values.reserve(parts.size());
        for (const QStringRef &value : parts)
            values.append(value.toString());
        payload.rows.append(values);
    }
    return payload;
}
