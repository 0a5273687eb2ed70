#ifndef ODSARCHIVE_H
#define ODSARCHIVE_H

#include <QByteArray>
#include <QString>

// An OpenDocument package on disk: reads its content.xml and writes the package back with a
// new one, the "mimetype" entry first and stored uncompressed as the format demands.
class OdsArchive
{
public:
    // False when the file is no readable package with a content.xml.
    bool load(const QString &path);
    QByteArray content() const { return m_content; }
    // Writes the loaded package with the given content.xml to target, replacing it atomically.
    bool save(const QString &target, const QByteArray &content) const;

private:
    QString m_path;
    QByteArray m_content;
};

#endif
