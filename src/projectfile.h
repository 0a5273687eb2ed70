#ifndef PROJECTFILE_H
#define PROJECTFILE_H

#include <QString>
#include <QVariant>
#include <functional>

// Reads and writes ".epr" project files: one indented JSON object, signed "KALVOR_V1".
class ProjectFile
{
public:
    static QString signature();
    // Writes the record atomically; false when the file could not be written, in which case
    // an earlier file of that name is left as it was. A writable file in a folder that takes
    // no temporary file is rewritten in place, after `beforeInPlace` has run.
    static bool save(const QString &fileName, const QVariant &data,
                     const std::function<void()> &beforeInPlace = nullptr);
    // The project record as a JSON object, or a message text when the file cannot be used.
    // The script engine turns the object into script values directly, several times faster
    // than a variant map of the same record; toMap() gives the map.
    static QVariant load(const QString &fileName);
    // The exact bytes that save() writes for the record.
    static QByteArray serialize(const QVariant &data);
};

#endif
