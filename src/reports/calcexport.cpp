// OfficeExport's spreadsheet filler through the office-export library.

#include "officeexport.h"

#include "exportpayload.h"
#include "office_export/calcresult.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QMutex>
#include <QTextCodec>
#include <QVector>

namespace {

using ToCalc = int (*)(char *path, char *name, char *data);

const QString libraryBaseName = QStringLiteral("office_export");

QTextCodec *windows1251()
{
    // Looked up once: the lookup by name costs more than encoding a whole export.
    static QTextCodec *const codec = QTextCodec::codecForName("Windows-1251");
    return codec;
}

// The program's own copy first, then whatever the system loader finds.
bool loadLibrary(QLibrary &library)
{
    library.setFileName(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                        libraryBaseName);
    if (library.load())
        return true;
    library.setFileName(libraryBaseName);
    return library.load();
}

// The character a value carries to the library in place of c, or a null character for one that
// it leaves out.
inline QChar calcCharacter(QChar c)
{
    switch (c.unicode()) {
    case 0x00:
    case 0x02:
    case 0x03:
    case 0x05:
        return QChar();
    case 0x2033: // double prime, the inch sign of the connection sizes
        return QLatin1Char('"');
    case 0x2032: // prime
        return QLatin1Char('\'');
    case 0x00D8:
        return QLatin1Char('O');
    default:
        return c;
    }
}

// Windows-1251 has nothing above U+2122: below this each character converts on its own.
const int tableSize = 0x2200;
const qint16 unknown = -2;
const qint16 nothing = -1; // the codec leaves the character out

// calcData through a table of what the codec gives for each character on its own, filled as
// characters first occur, which is what it gives for them within any text. False when some
// character lies beyond the table, for the codec to convert the text in one piece.
bool tableCalcData(const ExportPayload &payload, QByteArray &out)
{
    static QMutex mutex;
    static QVector<qint16> table(tableSize, unknown);
    QTextCodec *codec = windows1251();
    if (!codec)
        return false;
    const QMutexLocker lock(&mutex);
    qint16 *const entries = table.data();
    int size = 1;
    for (const QString &value : payload.data)
        size += value.size() + 1;
    for (const QStringList &row : payload.rows) {
        for (const QString &value : row)
            size += value.size() + 1;
        size += 1;
    }
    // Every character gives at most one byte: written into the bytes reserved for them all.
    out.resize(size);
    char *at = out.data();
    bool beyond = false;
    auto append = [&](QChar c) {
        const ushort u = c.unicode();
        if (u >= tableSize) {
            beyond = true;
            return;
        }
        qint16 &entry = entries[u];
        if (entry == unknown) {
            const QByteArray bytes = codec->fromUnicode(QString(c));
            entry = bytes.isEmpty()     ? nothing
                    : bytes.size() == 1 ? qint16(uchar(bytes.at(0)))
                                        : unknown;
            if (entry == unknown) {
                beyond = true;
                return;
            }
        }
        if (entry != nothing)
            *at++ = char(entry);
    };
    auto appendValue = [&](const QString &value) {
        for (const QChar c : value) {
            const QChar carried = calcCharacter(c);
            if (!carried.isNull())
                append(carried);
        }
    };
    for (int i = 0; i < payload.data.size(); ++i) {
        if (i > 0)
            append(QLatin1Char('\x02'));
        appendValue(payload.data.at(i));
    }
    append(QLatin1Char('\x05'));
    for (const QStringList &row : payload.rows) {
        for (int i = 0; i < row.size(); ++i) {
            if (i > 0)
                append(QLatin1Char('\x03'));
            appendValue(row.at(i));
        }
        append(QLatin1Char('\x03'));
        append(QLatin1Char('\x02'));
    }
    out.resize(int(at - out.constData()));
    return !beyond;
}

void appendCalcText(const QString &value, QString &text)
{
    for (const QChar c : value) {
        const QChar carried = calcCharacter(c);
        if (!carried.isNull())
            text += carried;
    }
}

} // namespace

QByteArray OfficeExport::calcText(const QString &value)
{
    QString text;
    text.reserve(value.size());
    appendCalcText(value, text);
    return windows1251()->fromUnicode(text);
}

// The record is built as one text and encoded once: the codec opens a converter on every call.
QByteArray OfficeExport::calcData(const ExportPayload &payload)
{
    QByteArray bytes;
    if (tableCalcData(payload, bytes))
        return bytes;
    QString data;
    for (int i = 0; i < payload.data.size(); ++i) {
        if (i > 0)
            data += QLatin1Char('\x02');
        appendCalcText(payload.data.at(i), data);
    }
    data += QLatin1Char('\x05');
    for (const QStringList &row : payload.rows) {
        for (int i = 0; i < row.size(); ++i) {
            if (i > 0)
                data += QLatin1Char('\x03');
            appendCalcText(row.at(i), data);
        }
        data += QLatin1String("\x03\x02");
    }
    return windows1251()->fromUnicode(data);
}

bool OfficeExport::exportCalc(const ExportPayload &payload)
{
    const QString missing = tr("Библитека office_export не найдена!");
    QTextCodec *codec = windows1251();
    QLibrary library;
    if (!codec || !loadLibrary(library)) {
        m_errorText = missing;
        return false;
    }
    const auto toCalc = reinterpret_cast<ToCalc>(library.resolve("toCalc"));
    if (!toCalc) {
        // A library without the entry point can do nothing: that is no success.
        library.unload();
        m_errorText = missing;
        return false;
    }

    // The library would open another name than the copy's: refused before the call.
    if (!codec->canEncode(m_fileName)) {
        library.unload();
        m_errorText =
            tr("Путь файла содержит символы вне кодировки Windows-1251: %1").arg(m_fileName);
        return false;
    }
    QByteArray path = codec->fromUnicode(m_fileName);
    QByteArray name =
        payload.data.isEmpty() ? QByteArray("dornvik") : calcText(payload.data.first());
    QByteArray data = calcData(payload);
    const int result = toCalc(path.data(), name.data(), data.data());
    if (result == CalcResult::OpenerFailed || result == CalcResult::NoCodec) {
        m_errorText = tr("Ошибка выгрузки! Возможно не установлена соответствующая офисная "
                         "программа.");
        return false;
    }
    if (result == CalcResult::TemplateUnreadable) {
        m_errorText = tr("Ошибка загрузки шаблона.");
        return false;
    }
    if (result < CalcResult::TemplateUnreadable) {
        m_errorText = QStringLiteral("#%1").arg(result);
        return false;
    }
    library.unload();
    return true;
}
