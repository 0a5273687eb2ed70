#ifndef PROJECTFILE_H
#define PROJECTFILE_H

#include <QString>
#include <QVariant>

class QJsonObject;

// Reads and writes ".epr" project files: one indented JSON object, signed "KALVOR_V1".
class ProjectFile
{
public:
    static QString signature();
    // Writes the record atomically; false when the file could not be written, in which case
    // an earlier file of that name is left as it was.
    static bool save(const QString &fileName, const QVariant &data);
    // The project record, or a message text when the file cannot be used.
    static QVariant load(const QString &fileName);
    // The same record as a JSON object: the script engine turns that into script values
    // directly, several times faster than a variant map of the same record.
    static QVariant loadJson(const QString &fileName);
    // The exact bytes that save() writes for the record.
    static QByteArray serialize(const QVariant &data);

private:
    // An invalid variant when the file held a signed record, else the message.
    static QVariant readObject(const QString &fileName, QJsonObject *object);
};

#endif
