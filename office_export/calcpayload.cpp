#include "calcpayload.h"

#include <QTextCodec>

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
    if (end < 0)
        return payload;

    const QStringList rows = text.mid(end + 1).split(rowEnd);
    for (QString row : rows) {
        if (row.isEmpty())
            continue;
        if (row.endsWith(valueEnd))
            row.chop(1);
        payload.rows.append(row.split(valueEnd));
    }
    return payload;
}
