#include "settingsfile.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMetaType>
#include <QSettings>
#include <QStringList>
#include <QTextCodec>
#include <QtEndian>

// The reading below follows how the store itself splits its file into lines and values and
// unescapes them, so that it sees every value the store would decode, in the bytes the store
// would decode.
namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isSpace(char c)
{
    return isBlank(c) || c == '\n' || c == '\r';
}

bool endsLine(char c)
{
    return c == '\n' || c == '\r';
}

bool isSpecial(char c)
{
    return endsLine(c) || c == '"' || c == ';' || c == '=' || c == '\\';
}

// One line of the file: a line runs on inside quotes and past an escaped line end, and a ';'
// that starts a line makes the rest of it a comment.
struct Line
{
    int start = 0;
    int end = 0;
    int equals = -1;
};

bool nextLine(const QByteArray &data, int &pos, Line &line)
{
    const int size = data.size();
    bool inQuotes = false;
    line.equals = -1;
    line.start = pos;
    while (line.start < size && isSpace(data.at(line.start)))
        ++line.start;
    int i = line.start;
    while (i < size) {
        while (i < size && !isSpecial(data.at(i)))
            ++i;
        if (i == size)
            break;
        const char c = data.at(i++);
        const bool first = i == line.start + 1;
        if (c == '=') {
            if (!inQuotes && line.equals < 0)
                line.equals = i - 1;
        } else if (endsLine(c)) {
            if (first) {
                ++line.start;
            } else if (!inQuotes) {
                --i;
                break;
            }
        } else if (c == '\\') {
            if (i < size) {
                const char escaped = data.at(i++);
                if (i < size && endsLine(escaped) && endsLine(data.at(i)) && data.at(i) != escaped)
                    ++i;
            }
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (first) { // ';' opening a comment
            while (i < size && !endsLine(data.at(i)))
                ++i;
            while (i < size && isSpace(data.at(i)))
                ++i;
            line.start = i;
        } else if (!inQuotes) { // ';' after something: the line ends before it
            --i;
            break;
        }
    }
    pos = i;
    line.end = i;
    return line.end > line.start;
}

char plainEscape(char c)
{
    switch (c) {
    case 'a':
        return '\a';
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case 'v':
        return '\v';
    case '"':
    case '?':
    case '\'':
    case '\\':
        return c;
    default:
        return 0;
    }
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isOctalDigit(char c)
{
    return c >= '0' && c <= '7';
}

// The texts of one value, unescaped: the value itself, or the items of a list that commas
// outside quotes make of it. Blanks that end an item are kept; what matters here is how
// each item starts.
QStringList valueItems(const QByteArray &data, int from, int to, QTextCodec *codec)
{
    QStringList items;
    QString item;
    bool inQuotes = false;
    int i = from;
    auto skipBlanks = [&] {
        while (i < to && isBlank(data.at(i)))
            ++i;
    };
    skipBlanks();
    while (i < to) {
        const char c = data.at(i);
        if (c == '\\') {
            if (++i >= to)
                break;
            const char e = data.at(i++);
            if (const char plain = plainEscape(e)) {
                item += QLatin1Char(plain);
            } else if (e == 'x') {
                if (i < to && hexDigit(data.at(i)) >= 0) {
                    char16_t code = 0;
                    while (i < to && hexDigit(data.at(i)) >= 0)
                        code = char16_t(code << 4 | hexDigit(data.at(i++)));
                    item += QChar(code);
                }
            } else if (isOctalDigit(e)) {
                char16_t code = char16_t(e - '0');
                while (i < to && isOctalDigit(data.at(i)))
                    code = char16_t(code << 3 | (data.at(i++) - '0'));
                item += QChar(code);
            } else if (endsLine(e)) {
                if (i < to && endsLine(data.at(i)) && data.at(i) != e)
                    ++i;
            }
            // any other escaped character is dropped
        } else if (c == '"') {
            ++i;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipBlanks();
        } else if (c == ',' && !inQuotes) {
            items << item;
            item.clear();
            ++i;
            skipBlanks();
        } else {
            int j = i + 1;
            while (j < to && data.at(j) != '\\' && data.at(j) != '"' && data.at(j) != ',')
                ++j;
            item += codec ? codec->toUnicode(data.constData() + i, j - i)
                          : QString::fromLatin1(data.constData() + i, j - i);
            i = j;
        }
    }
    items << item;
    return items;
}

// A value in the binary form holds a type the program writes, completely. The store writes it
// in the stream version of Qt 4.0: the type's number, then the value, with no null mark.
bool isWrittenBinary(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const qint64 size = bytes.size();
    if (size < 4)
        return false;
    const quint32 type = qFromBigEndian<quint32>(data);
    qint64 needed = 4;
    switch (type) {
    case QMetaType::Bool:
        needed += 1;
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::QDate: // a day number
        needed += 4;
        break;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        needed += 8;
        break;
    case QMetaType::QString: {
        if (size < 8)
            return false;
        const quint32 bytesOfText = qFromBigEndian<quint32>(data + 4);
        needed = 8;
        if (bytesOfText != 0xffffffffu) { // a null text has no characters
            if (bytesOfText % 2 != 0)
                return false;
            needed += bytesOfText;
        }
        break;
    }
    default:
        return false;
    }
    return needed <= size;
}

bool isWrittenItem(const QString &item)
{
    static const QString binary = QStringLiteral("@Variant(");
    // The store writes no date-time; decoded, it could be any type.
    if (item.startsWith(QLatin1String("@DateTime(")))
        return false;
    // Not requiring the closing parenthesis that decoding also needs: an item that starts
    // so is never a text the program wrote (it writes a leading "@" doubled).
    if (!item.startsWith(binary))
        return true;
    return isWrittenBinary(item.mid(binary.size()).toLatin1());
}

} // namespace

bool SettingsFile::isReadableContent(const QByteArray &content)
{
    // A file that starts with a byte order mark is read as UTF-8, yet a settings object that
    // finds it already read by another one reads it as Latin-1: both must hold.
    const bool marked = content.startsWith("\xef\xbb\xbf");
    QList<QTextCodec *> codecs{nullptr};
    if (marked)
        codecs << QTextCodec::codecForName("UTF-8");
    for (QTextCodec *codec : codecs) {
        int pos = marked ? 3 : 0;
        Line line;
        while (nextLine(content, pos, line)) {
            // section heads and lines without a value hold nothing that is decoded
            if (content.at(line.start) == '[' || line.equals < 0)
                continue;
            const QStringList items = valueItems(content, line.equals + 1, line.end, codec);
            for (const QString &item : items) {
                if (!isWrittenItem(item))
                    return false;
            }
        }
    }
    return true;
}

bool SettingsFile::isReadableFile(const QString &fileName)
{
    // The store reads what is not there, or not a file, as empty; never wait on a pipe.
    if (!QFileInfo(fileName).isFile())
        return true;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    return isReadableContent(file.readAll());
}

bool SettingsFile::isReadable(QSettings &settings)
{
    return isReadableFile(settings.fileName());
}

bool SettingsFile::setAsideIfUnreadable(QSettings &settings)
{
    if (isReadable(settings))
        return true;
    const QString name = settings.fileName();
    const QString aside = name + QStringLiteral(".damaged");
    // QFile::rename does not overwrite an existing file, so an older copy has to go first.
    QFile::remove(aside);
    if (!QFile::rename(name, aside))
        QFile::remove(name);
    return false;
}
