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
    // The document properties; empty when the package has none.
    QByteArray meta() const { return m_meta; }
    // Writes the loaded package with the given content.xml (and, when given and the package
    // has one, meta.xml) to target, replacing it atomically.
    bool save(const QString &target, const QByteArray &content,
              const QByteArray &meta = QByteArray()) const;

private:
    QString m_path;
    QByteArray m_content;
    QByteArray m_meta;
};

#endif
