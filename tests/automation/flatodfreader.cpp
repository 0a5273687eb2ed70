/*
 * Parses through a SAX reader set up by hand, because its features must be in place before
 * setContent starts reading; a parse failure returns false with the parser's message in error.
 */
#include "flatodfreader.h"

#include <QDomDocument>
#include <QFile>
#include <QXmlSimpleReader>

bool FlatOdfReader::read(QFile *file, QDomDocument *dom, QString *error)
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QXmlSimpleReader reader;
    reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespaces"), false);
    reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespace-prefixes"), true);
    reader.setFeature(
        QStringLiteral("http://trolltech.com/xml/features/report-whitespace-only-CharData"), true);
    QXmlInputSource input(file);
    return dom->setContent(&input, &reader, error);
    QT_WARNING_POP
}
