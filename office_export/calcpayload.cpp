#include "calcpayload.h"

#include <QTextCodec>

namespace {
const QChar headerSeparator(0x02);
const QChar headerEnd(0x05);
const QChar valueEnd(0x03);
const QChar rowEnd(0x02);

// Windows-1251 turns each byte into one character on its own: the codec's characters for all
// 256 bytes, converted once, decode a payload without a converter per call. Empty when the
// codec does not give one character for each byte.
const QString &byteTable(QTextCodec *codec)
{
    static const QString table = [codec] {
        QByteArray all(256, Qt::Uninitialized);
        for (int b = 0; b < 256; ++b)
            all[b] = char(b);
        const QString characters = codec->toUnicode(all);
        return characters.size() == 256 ? characters : QString();
    }();
    return table;
}

QString decodeText(const QByteArray &bytes)
{
    QTextCodec *codec = QTextCodec::codecForName("Windows-1251");
    if (!codec)
        return QString::fromLatin1(bytes);
    const QString &table = byteTable(codec);
    if (table.isEmpty())
        return codec->toUnicode(bytes);
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char b : bytes)
        *out++ = table.at(uchar(b));
    return text;
}

} // namespace

CalcPayload CalcPayload::decode(const QByteArray &bytes)
{
    CalcPayload payload;
    const QString text = decodeText(bytes);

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
