// The library's one entry point, called by the program with three zero-terminated strings in
// Windows-1251: the copied template, the project name and the export record.

#include "calcpayload.h"
#include "calcresult.h"
#include "kalvorversion.h"
#include "odsarchive.h"
#include "odscontent.h"
#include "odsmeta.h"
#include "platform/shellopener.h"

#include <QDateTime>
#include <QLocale>
#include <QTextCodec>

#if defined(_WIN32)
#define OFFICE_EXPORT_API __declspec(dllexport)
#else
#define OFFICE_EXPORT_API __attribute__((visibility("default")))
#endif

// Where the opener reports a document that nothing could open once toCalc has returned; the
// program passes its own report before each call.
extern "C" OFFICE_EXPORT_API void setOpenFailureHandler(ShellOpener::FailureHandler handler)
{
    ShellOpener::setFailureHandler(handler);
}

// The name is the project's title: the document's title in its properties.
extern "C" OFFICE_EXPORT_API int toCalc(char *path, char *name, char *data)
{
    QTextCodec *codec = QTextCodec::codecForName("Windows-1251");
    if (!codec)
        return CalcResult::NoCodec;
    if (!path || !data)
        return CalcResult::TemplateUnreadable;
    const QString file = codec->toUnicode(path);
    const CalcPayload payload = CalcPayload::decode(QByteArray(data));

    OdsArchive archive;
    OdsContent content;
    if (!archive.load(file) || !content.parse(archive.content()))
        return CalcResult::TemplateUnreadable;
    const QByteArray xml =
        content.filled(payload.header, payload.rows, QLocale::system().decimalPoint());
    if (xml.isEmpty())
        return CalcResult::TemplateUnreadable;
    const QByteArray meta = OdsMeta::withProperties(
        archive.meta(), name ? codec->toUnicode(name) : QString(),
        QStringLiteral("Kalvor " KALVOR_VERSION), QDateTime::currentDateTime());
    if (!archive.save(file, xml, meta))
        return CalcResult::WriteFailed;
    return ShellOpener::open(file) ? CalcResult::Done : CalcResult::OpenerFailed;
}
