#ifndef PROJECTFILE_H
#define PROJECTFILE_H

#include <QString>
#include <QVariant>

// Reads and writes ".epr" project files.
class ProjectFile
{
public:
    static bool save(const QString &fileName, const QVariant &data);
    // The project record, or a message text when the file cannot be used.
    static QVariant load(const QString &fileName);
};

#endif
