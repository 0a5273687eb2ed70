#include "projectfile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJSValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QObject>
#include <QSaveFile>

namespace {

// Local wall-clock time without zone or fraction, the way project files have always held it.
QString dateTimeText(const QDateTime &dateTime)
{
    return dateTime.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QJsonValue toJson(const QVariant &value)
{
    const int type = value.userType();
    if (type == qMetaTypeId<QJSValue>())
        return toJson(value.value<QJSValue>().toVariant());
    switch (type) {
    case QMetaType::UnknownType:
    case QMetaType::Void:
    case QMetaType::Nullptr:
        return QJsonValue(QJsonValue::Null);
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        // the object sorts its keys, so a hash converted to a map loses nothing
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            object.insert(it.key(), toJson(it.value()));
        return object;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QJsonArray array;
        const QVariantList list = value.toList();
        for (const QVariant &item : list)
            array.append(toJson(item));
        return array;
    }
    case QMetaType::QDateTime:
        return dateTimeText(value.toDateTime());
    case QMetaType::QDate:
        return dateTimeText(QDateTime(value.toDate(), QTime(0, 0)));
    default:
        return QJsonValue::fromVariant(value);
    }
}

} // namespace

QString ProjectFile::signature()
{
    return QStringLiteral("KALVOR_V1");
}

QByteArray ProjectFile::serialize(const QVariant &data)
{
    const QJsonValue value = toJson(data);
    return QJsonDocument(value.isObject() ? value.toObject() : QJsonObject())
        .toJson(QJsonDocument::Indented);
}

namespace {

// Writes a file in place, keeping its earlier bytes to put back: used for a writable file in
// a folder where no temporary file can be made beside it. The bytes beyond the old end go
// first, so a full disk stops the save before any old byte is overwritten.
bool writeInPlace(const QString &fileName, const QByteArray &bytes)
{
    if (!QFileInfo(fileName).isFile())
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return false;
    const QByteArray old = file.readAll();
    if (file.error() != QFileDevice::NoError || old.size() != file.size())
        return false;
    const qint64 grown = bytes.size() - old.size();
    if (grown > 0) {
        if (!file.seek(old.size()) || file.write(bytes.constData() + old.size(), grown) != grown) {
            file.resize(old.size());
            return false;
        }
    }
    const qint64 head = qMin<qint64>(bytes.size(), old.size());
    if (file.seek(0) && file.write(bytes.constData(), head) == head && file.resize(bytes.size()))
        return true;
    // Overwriting bytes the file already holds needs no room; put the old ones back.
    if (file.seek(0))
        file.write(old);
    file.resize(old.size());
    return false;
}

} // namespace

bool ProjectFile::save(const QString &fileName, const QVariant &data,
                       const std::function<void()> &beforeInPlace)
{
    const QByteArray bytes = serialize(data);
    QSaveFile file(fileName);
    // Unbuffered: a short write in the final flush would not make commit() fail, and the
    // earlier file would be replaced by a cut-off one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (!QFileInfo(fileName).isFile())
            return false;
        if (beforeInPlace)
            beforeInPlace();
        return writeInPlace(fileName, bytes);
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

QVariant ProjectFile::load(const QString &fileName)
{
    QFile file(fileName);
    // A pipe or a device named like a project would block the read for good, or never end.
    const QFileInfo info(fileName);
    if (info.exists() && !info.isFile() && !info.isDir())
        return QStringLiteral("Not a regular file");
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    file.close();

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return error.errorString();

    const QJsonObject object = document.object();
    const auto found = object.constFind(QStringLiteral("signature"));
    if (found == object.constEnd() || found->toString() != signature())
        return QStringLiteral("Invalid file format");
    return object;
}
