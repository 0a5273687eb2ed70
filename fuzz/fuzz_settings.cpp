// The program's settings file, damaged in any way, as the start-up meets it: before the GUI
// application exists the store is checked and set aside when it holds what the program never
// writes; a store that is kept must then give every value without a crash, an abort (a picture
// decoded without a GUI application) or an allocation without bound, and only of the types the
// check lets through.
#include "settingsfile.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QVariant>
#include <cstdint>

namespace {
// What a kept store may give: the types the program writes, the forms the store spells out as
// text (a byte array, a rectangle, a size, a point, nothing), and lists of those.
bool isWrittenType(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::UnknownType:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QStringList:
    case QMetaType::QByteArray:
    case QMetaType::QDate:
    case QMetaType::QRect:
    case QMetaType::QSize:
    case QMetaType::QPoint:
        return true;
    case QMetaType::QVariantList:
        for (const QVariant &item : value.toList()) {
            if (!isWrittenType(item) || item.userType() == QMetaType::QVariantList)
                return false;
        }
        return true;
    default:
        return false;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A folder of its own for every input: the settings store keeps files it has read in
    // memory, and must read this one afresh.
    static int run = 0;
    const QString home =
        QDir::tempPath() + QStringLiteral("/kalvor-fuzz-settings-file/%1").arg(run++ % 2);
    QDir(home).removeRecursively();
    QDir().mkpath(home + QStringLiteral("/dornvik"));
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, home);
    {
        QFile file(home + QStringLiteral("/dornvik/kalvor.conf"));
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }

    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("dornvik"),
                       QStringLiteral("kalvor"));
    if (!SettingsFile::setAsideIfUnreadable(settings))
        return 0;
    QSettings kept(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("dornvik"),
                   QStringLiteral("kalvor"));
    const QStringList keys = kept.allKeys();
    for (const QString &key : keys) {
        // the program never asks for an empty key, which the store only warns about
        if (!key.isEmpty() && !isWrittenType(kept.value(key)))
            qFatal("settings: a kept store gave a value of type %s", kept.value(key).typeName());
    }
    return 0;
}
