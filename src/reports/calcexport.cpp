// OfficeExport's spreadsheet filler through the office-export library.

#include "officeexport.h"

#include "exportpayload.h"
#include "office_export/calcresult.h"
#include "openfailure.h"
#include "platform/shellopener.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QTextCodec>

namespace {

using ToCalc = int (*)(char *path, char *name, char *data);
using SetFailureHandler = void (*)(ShellOpener::FailureHandler handler);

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
    // a library without it opens the document all the same, only unheard when that fails
    if (const auto reportTo =
            reinterpret_cast<SetFailureHandler>(library.resolve("setOpenFailureHandler")))
        reportTo(&OpenFailure::report);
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
