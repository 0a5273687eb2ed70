#include "projectfile.h"

#include <QDateTime>
#include <QFile>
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
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            object.insert(it.key(), toJson(it.value()));
        return object;
    }
    case QMetaType::QVariantHash: {
        QJsonObject object;
        const QVariantHash hash = value.toHash();
        for (auto it = hash.cbegin(); it != hash.cend(); ++it)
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

bool ProjectFile::save(const QString &fileName, const QVariant &data)
{
    QSaveFile file(fileName);
    // A writable file in a folder that is not: no temporary file can be made beside it.
    file.setDirectWriteFallback(true);
    // Unbuffered: a short write in the final flush would not make commit() fail, and the
    // earlier file would be replaced by a cut-off one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray bytes = serialize(data);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

QVariant ProjectFile::readObject(const QString &fileName, QJsonObject *object)
{
    QFile file(fileName);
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

    *object = document.object();
    const auto found = object->constFind(QStringLiteral("signature"));
    if (found == object->constEnd() || found->toString() != signature())
        return QStringLiteral("Invalid file format");
    return QVariant();
}

QVariant ProjectFile::load(const QString &fileName)
{
    QJsonObject object;
    const QVariant problem = readObject(fileName, &object);
    return problem.isValid() ? problem : QVariant(object.toVariantMap());
}

QVariant ProjectFile::loadJson(const QString &fileName)
{
    QJsonObject object;
    const QVariant problem = readObject(fileName, &object);
    return problem.isValid() ? problem : QVariant(object);
}
