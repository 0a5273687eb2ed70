#ifndef ODSMETA_H
#define ODSMETA_H

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The document properties of a package (its meta.xml): what office programs show as the
// document's title, the program that made it and when.
class OdsMeta
{
public:
    // The properties with the title, the generator and the initial creator (the program) and
    // the creation time set; a missing or unreadable meta.xml gives a new one.
    static QByteArray withProperties(const QByteArray &meta, const QString &title,
                                     const QString &program, const QDateTime &created);
};

#endif
